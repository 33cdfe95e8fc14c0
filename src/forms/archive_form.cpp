#include "menu/program.h"

namespace kestrun {

void ArchiveForm(Machine&, const std::string&) {}

}  // namespace kestrun

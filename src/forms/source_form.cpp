#include "menu/program.h"

namespace kestrun {

void SourceForm(Machine&, const std::string&) {}

}  // namespace kestrun

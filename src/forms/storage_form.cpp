#include "menu/program.h"

namespace kestrun {

void StorageForm(Machine&, const std::string&, std::string&, std::string&) {}

}  // namespace kestrun

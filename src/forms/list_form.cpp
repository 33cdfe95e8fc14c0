#include "menu/program.h"

namespace kestrun {

void ListForm(Machine&, const std::string&, std::string&, std::string&) {}

}  // namespace kestrun

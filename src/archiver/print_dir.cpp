#include "menu/program.h"

namespace kestrun {

void PrintDir(Machine&, std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) {}

}  // namespace kestrun

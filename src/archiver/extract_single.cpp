#include "menu/program.h"

namespace kestrun {

void ExtractSingle(Machine&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) {}

}  // namespace kestrun

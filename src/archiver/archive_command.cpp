#include "menu/program.h"

namespace kestrun {

void RunArchiveCommand(Machine&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) {}

}  // namespace kestrun

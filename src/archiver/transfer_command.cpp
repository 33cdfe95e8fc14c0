#include "menu/program.h"

namespace kestrun {

void RunTransferCommand(Machine&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&, const std::string&) {}

}  // namespace kestrun

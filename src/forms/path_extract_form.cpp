#include "menu/program.h"

namespace kestrun {

void PathExtractForm(Machine&, const std::string&) {}

}  // namespace kestrun

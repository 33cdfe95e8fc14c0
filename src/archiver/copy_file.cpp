#include "menu/program.h"

namespace kestrun {

void CopyFile(Dos&, const std::string&, const std::string&, short&) {}
void DeleteFile(Dos&, const std::string&, short&) {}

}  // namespace kestrun

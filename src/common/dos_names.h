#pragma once
#include <string_view>

namespace kestrun {

// Whether DOS could create a file or directory of this name: no control
// character and none of "* ? ; [ ] < > |", which DOS names never hold and
// which the command interpreter or a later wildcard would take for
// something else. Separators and the drive colon are the caller's concern.
bool IsCreatableDosName(std::string_view name);

}  // namespace kestrun

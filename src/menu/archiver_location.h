#pragma once
// Where LHA.EXE lives, taken from the current directory when it lies there.
#include "menu/program.h"

namespace kestrun {

// The current drive's letter and its directory below the root, lower-cased:
// C:\UTIL\LHA gives C and util\lha, the root of D gives D and nothing.
ArchiverLocation LocationOfCurrentDirectory(Machine& machine);

}  // namespace kestrun

#pragma once
// Where LHA.EXE lives, taken from the current directory when it lies there.
#include <string>

#include "platform/machine.h"

namespace kestrun {

// The one item of state that lives for the whole run: where LHA.EXE is.
struct ArchiverLocation {
    std::string ArchiverDrive;  // empty or one drive letter
    std::string ArchiverDir;    // below the root, no drive, no leading backslash
};

// The program-wide archiver location, for the routines that receive no reference.
ArchiverLocation& ProgramArchiverLocation();

// The current drive's letter and its directory below the root, lower-cased:
// C:\UTIL\LHA gives C and util\lha, the root of D gives D and nothing.
ArchiverLocation LocationOfCurrentDirectory(Machine& machine);

}  // namespace kestrun

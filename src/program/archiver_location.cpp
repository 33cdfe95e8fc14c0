#include "program/archiver_location.h"

#include "common/ascii_case.h"

namespace kestrun {

ArchiverLocation& ProgramArchiverLocation() {
    static ArchiverLocation location;
    return location;
}

ArchiverLocation LocationOfCurrentDirectory(Machine& machine) {
    ArchiverLocation location;
    location.ArchiverDrive = machine.CurrentDirectory().substr(0, 1);
    // Drop the letter, the colon and the backslash.
    location.ArchiverDir = LowerCased(machine.CurrentDirectory(location.ArchiverDrive).substr(3));
    return location;
}

}  // namespace kestrun

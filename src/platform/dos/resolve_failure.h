#pragma once

namespace kestrun::dos_detail {

// Why a DOS path could not be resolved; each operation turns it into the
// number or code its callers know.
enum class Failure {
    NoDrive,     // the letter is not mapped
    NotReady,    // mapped to a directory that is not there
    NotFound,    // a directory of the path is not there
    Denied,      // the host refuses access
    Unholdable,  // a character no host name can hold
    DiskFault,   // the host's disk failed to read (EIO)
};

struct ResolveFailure {
    Failure failure;
};

}  // namespace kestrun::dos_detail

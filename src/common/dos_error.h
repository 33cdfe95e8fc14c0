#pragma once
// A failing console or DOS step raises its error number; the trap in force
// decides what happens next.
namespace kestrun {

struct DosError {
    int number;
};

}  // namespace kestrun

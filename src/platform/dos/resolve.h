#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/host_directory.h"
#include "platform/dos/resolve_failure.h"

namespace kestrun::dos_detail {

// A directory of a drive, found on the host.
struct Location {
    char drive = 'C';
    std::filesystem::path root;      // the drive's host directory, canonical
    std::filesystem::path host;      // canonical, within root
    std::vector<std::string> names;  // from the root, in the host's spelling

    std::string DosText() const;  // "C:\WORK" or "C:\"
};

// A directory and the last name of a path, which need not exist.
struct Target {
    Location directory;
    std::string name;  // as given; empty when the path names the directory itself
};

int DriveIndex(char drive);
char DriveOfText(const DosState& state, std::string_view driveText);  // first letter, or the current drive

// The drive's host directory, canonical. Raises NoDrive or NotReady; a drive
// found not ready starts again at its root, as a changed disk does.
std::filesystem::path ReadyRoot(DosState& state, char drive);

// Every name of the path is a directory that must exist.
Location ResolveDirectory(DosState& state, std::string_view path);
// All but the last name are directories that must exist.
Target ResolveTarget(DosState& state, std::string_view path);
// The entry the target's name names, if it exists and can be seen.
std::optional<HostEntry> FindTargetEntry(const Target& target);
// The host name the target's name stands for, to make an entry by. Raises
// Unholdable when it could name no entry of the directory.
std::string HostNameOfTarget(const Target& target);
// The directory an entry of `location` leads to.
Location Enter(const Location& location, const HostEntry& directory);

// The code a file service gives for a path it cannot resolve: 15, 21, 3 or 5.
int DosCodeOf(Failure failure);

// Runs a file service, giving the DOS code of a path it could not resolve.
template <class Service>
int WithDosCode(Service service) {
    try {
        return service();
    } catch (const ResolveFailure& failure) {
        return DosCodeOf(failure.failure);
    }
}

}  // namespace kestrun::dos_detail

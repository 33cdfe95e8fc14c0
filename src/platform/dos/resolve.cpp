/*
 * Turns a DOS path into a directory on the host in two stages. Apply checks the drive and merges
 * the path's text with the drive's current directory into a plain list of names; Walk then looks
 * each name up from the drive's root and moves inward through Enter. ResolveTarget takes the last
 * name off between the two stages, which is why that name need not exist. Failures travel as
 * thrown ResolveFailure values, which WithDosCode turns into numbers.
 */
#include "platform/dos/resolve.h"

#include <sys/stat.h>

#include <system_error>

#include "common/ascii_case.h"
#include "common/dos_wildcard.h"
#include "platform/dos/host_names.h"

namespace kestrun::dos_detail {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(Failure failure) { throw ResolveFailure{failure}; }

struct Parsed {
    char drive;
    std::filesystem::path root;      // the drive's, found ready before anything else is looked at
    std::vector<std::string> names;  // ".." and "." applied
    bool lastIsName;                 // the path ends with a name, not a separator, "." or ".."
};

// Lexical, starting from the drive's current directory; ".." stops at the
// root as DOS's does. The host is walked afterwards from the root.
Parsed Apply(DosState& state, std::string_view text) {
    const DosPath path = ParseDosPath(text);
    if (!path.holdable) Fail(Failure::Unholdable);
    const char drive = path.drive.value_or(state.currentDrive);
    Parsed parsed{drive, ReadyRoot(state, drive), {}, false};
    // With WORK current, ..\DATA\X.TXT starts as WORK, loses it to the .. and ends as DATA, X.TXT.
    if (!path.fromRoot) parsed.names = state.current[DriveIndex(drive)];
    for (const auto& name : path.names) {
        if (name == ".") continue;
        if (name == "..") {
            if (parsed.names.empty()) Fail(Failure::NotFound);
            parsed.names.pop_back();
            continue;
        }
        parsed.names.push_back(name);
    }
    parsed.lastIsName =
        !path.names.empty() && !path.endsWithSeparator && path.names.back() != "." && path.names.back() != "..";
    return parsed;
}

Location Walk(const Parsed& parsed) {
    Location location{parsed.drive, parsed.root, parsed.root, {}};
    for (const auto& name : parsed.names) {
        // A wildcard cannot name a directory to walk through; only a last name that ResolveTarget
        // has set aside may hold one.
        if (HasDosWildcard(name)) Fail(Failure::NotFound);
        const auto entry = FindHostEntry(location.host, name, location.root);
        if (!entry || entry->kind != EntryKind::Directory) Fail(Failure::NotFound);
        location = Enter(location, *entry);
    }
    return location;
}

}  // namespace

std::string Location::DosText() const {
    std::string text = DriveLetterText(drive);
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : "\\") + names[i];
    return text;
}

int DriveIndex(char drive) { return drive - 'A'; }

char DriveOfText(const DosState& state, std::string_view driveText) {
    if (driveText.empty()) return state.currentDrive;
    return AsciiUpper(driveText.front());
}

fs::path ReadyRoot(DosState& state, char drive) {
    // The range test comes first because the letter becomes an index into table: A is 0 and Z is
    // 25. A lower-case letter fails it, so callers pass capitals.
    if (drive < 'A' || drive > 'Z' || state.table[DriveIndex(drive)].empty()) Fail(Failure::NoDrive);
    std::error_code error;
    fs::path root = fs::canonical(state.table[DriveIndex(drive)], error);
    // Both calls report through error instead of throwing, so a missing directory becomes NotReady
    // and no filesystem exception leaves here.
    if (error || !fs::is_directory(root, error)) {
        state.current[DriveIndex(drive)].clear();
        Fail(Failure::NotReady);
    }
    return root;
}

Location ResolveDirectory(DosState& state, std::string_view path) { return Walk(Apply(state, path)); }

Target ResolveTarget(DosState& state, std::string_view path) {
    Parsed parsed = Apply(state, path);
    std::string name;
    if (parsed.lastIsName) {
        // lastIsName is true only when Apply has pushed the path's own last name, so there is a
        // name to take.
        name = std::move(parsed.names.back());
        parsed.names.pop_back();
    }
    return Target{Walk(parsed), std::move(name)};
}

std::optional<HostEntry> FindTargetEntry(const Target& target) {
    if (target.name.empty() || HasDosWildcard(target.name)) return std::nullopt;
    return FindHostEntry(target.directory.host, target.name, target.directory.root);
}

Location Enter(const Location& location, const HostEntry& directory) {
    Location inner = location;
    // The host path follows the entry's target while names takes its dosName, so DosText shows the
    // name in the directory and not where it leads.
    inner.host = directory.target;
    inner.names.push_back(directory.dosName);
    return inner;
}

std::string HostNameOfTarget(const Target& target) {
    std::string name = HostNameOf(target.name);
    if (!IsUsableHostName(name)) Fail(Failure::Unholdable);
    return name;
}

int DosCodeOf(Failure failure) {
    switch (failure) {
    case Failure::NoDrive: return dos_code::InvalidDrive;
    case Failure::NotReady: return dos_code::DriveNotReady;
    case Failure::Denied: return dos_code::AccessDenied;
    case Failure::DiskFault: return dos_code::GeneralFailure;
    case Failure::NotFound:
    case Failure::Unholdable: break;
    }
    // An enumerator added to Failure without a case above also ends here.
    return dos_code::PathNotFound;
}

}  // namespace kestrun::dos_detail

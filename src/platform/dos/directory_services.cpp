// What the interpreter's internal commands need beyond the file services:
// entries, listings, free space, MD, RD and REN, with DOS error codes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/dos_names.h"
#include "common/dos_time.h"
#include "common/dos_wildcard.h"
#include "platform/dos/beneath.h"
#include "platform/dos/dos.h"
#include "platform/dos/resolve.h"

namespace kestrun {

using namespace dos_detail;
namespace fs = std::filesystem;

namespace {

DirectoryEntry ToDirectoryEntry(const std::string& name, const struct stat& status) {
    DirectoryEntry entry;
    entry.name = name;
    entry.directory = S_ISDIR(status.st_mode);
    entry.hidden = IsHiddenName(name);
    // Only the owner's write bit counts, so mode 0464 shows as read-only although the group may
    // write.
    entry.readOnly = (status.st_mode & S_IWUSR) == 0;
    // The host's st_size for a directory is its own bookkeeping, so it is not passed on.
    entry.size = entry.directory ? 0 : static_cast<std::uint64_t>(status.st_size);
    const DosStamp stamp = ToDosStamp(status.st_mtime);
    entry.date = stamp.date;
    entry.time = stamp.time;
    return entry;
}

// "NEW\" makes NEW, as "NEW" does; the root keeps its separator.
std::string_view WithoutTrailingSeparator(std::string_view path) {
    // The size tests keep "\" and "C:\" whole, since "C:" alone would mean the drive's current
    // directory. "C:\NEW\\" loses both separators, and "C:\\" stops at "C:\".
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') && !(path.size() == 3 && path[1] == ':'))
        path.remove_suffix(1);
    return path;
}

// True when `names` is the directory `inner` or one of its parents.
bool Encloses(const std::vector<std::string>& names, const std::vector<std::string>& inner) {
    // The root has no names and so encloses every directory. WORK encloses WORK\SUB, but WORK\SUB
    // does not enclose WORK. Names are compared exactly, so both lists must carry the same
    // spelling.
    if (names.size() > inner.size()) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] != inner[i]) return false;
    return true;
}

// Looks at the remembered directory of the directory's own drive, whether or not that drive is the
// current one.
bool HoldsCurrentDirectory(const DosState& state, const Location& directory) {
    return Encloses(directory.names, state.current[DriveIndex(directory.drive)]);
}

// Only a missing name gives 3. Everything else, such as ENOTEMPTY from a directory still in use or
// EEXIST, becomes 5.
int ChangeErrorCode(int error) { return error == ENOENT ? dos_code::PathNotFound : dos_code::AccessDenied; }

// Never over an existing name: RENAME_NOREPLACE where the file system has
// it, else a look first.
int RenameWithoutReplacing(const Location& fromDirectory, const std::string& fromName, const Location& toDirectory,
                           const std::string& toName) {
    // Both directories stay open for the whole call, so the renames below work on these
    // descriptors and look up just the last name in each.
    const DirectoryBeneath from(fromDirectory.root, fromDirectory.host), to(toDirectory.root, toDirectory.host);
    if (!from.isOpen() || !to.isOpen()) return dos_code::PathNotFound;
    const int source = from.descriptor(), destination = to.descriptor();
    if (::renameat2(source, fromName.c_str(), destination, toName.c_str(), RENAME_NOREPLACE) == 0)
        return dos_code::Success;
    // These errors can mean that the flag is not supported. EEXIST is not among them, so a taken
    // name skips the fallback and ends as AccessDenied below.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        struct stat status {};
        // Not following links makes a dangling link count as an existing name too.
        if (::fstatat(destination, toName.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return dos_code::AccessDenied;
        if (::renameat(source, fromName.c_str(), destination, toName.c_str()) == 0) return dos_code::Success;
    }
    // errno comes from whichever rename ran last: renameat if the fallback was taken, otherwise
    // renameat2.
    if (errno == EXDEV) return dos_code::NotSameDevice;
    return errno == ENOENT ? dos_code::PathNotFound : dos_code::AccessDenied;
}

// A change made in a directory of a drive, by name, through a descriptor
// that keeps it inside the drive: mkdirat, unlinkat.
template <class Change>
int ChangeIn(const Location& directory, Change change) {
    // `change` receives the directory's descriptor and must return 0, or -1 with errno set. The
    // result is computed before `held` is destroyed, so closing the descriptor cannot disturb
    // errno.
    const DirectoryBeneath held(directory.root, directory.host);
    if (!held.isOpen()) return dos_code::PathNotFound;
    return change(held.descriptor()) == 0 ? dos_code::Success : ChangeErrorCode(errno);
}

char DriveNamed(const DosState& state, std::string_view path) {
    const DosPath parsed = ParseDosPath(path);
    return parsed.drive.value_or(state.currentDrive);
}

}  // namespace

// Fills `entry` only on success; on an error code the caller's entry is left as it was.
int Dos::GetEntry(std::string_view path, DirectoryEntry& entry) {
    return WithDosCode([&] {
        const Target target = ResolveTarget(*state_, path);
        // An empty last name means the path came down to a directory itself, so there is no name
        // to look up and the directory is examined directly.
        if (target.name.empty()) {
            struct stat status {};
            if (::stat(target.directory.host.c_str(), &status) != 0) return dos_code::PathNotFound;
            const auto& names = target.directory.names;
            // The root has no name of its own, so its entry carries an empty one.
            entry = ToDirectoryEntry(names.empty() ? std::string() : names.back(), status);
            return dos_code::Success;
        }
        const auto found = FindTargetEntry(target);
        if (!found) return dos_code::FileNotFound;
        entry = ToDirectoryEntry(found->dosName, found->status);
        return dos_code::Success;
    });
}

int Dos::ListDirectory(std::string_view path, DirectoryListing& listing, bool includeHidden) {
    return WithDosCode([&] {
        const Target target = ResolveTarget(*state_, path);
        // A name of a directory lists what is in it, as "NAME\*.*" would.
        const auto named = FindTargetEntry(target);
        const bool isDirectory = named && named->kind == EntryKind::Directory;
        const Location directory = isDirectory ? Enter(target.directory, *named) : target.directory;
        // The view may point into target.name, which lives until the lambda returns. An empty last
        // name lists the whole directory, just as a named directory does.
        const std::string_view pattern = isDirectory || target.name.empty() ? std::string_view("*") : target.name;
        listing.directory = directory.DosText();
        // Cleared so that a reused listing keeps nothing from an earlier call. A path that fails
        // to resolve never gets here and leaves the old listing in place.
        listing.entries.clear();
        for (const auto& entry : ListHostEntries(directory.host, directory.root)) {
            if (IsHiddenName(entry.name) && !includeHidden) continue;
            // Hiding is decided by the host name, but the pattern is matched against the DOS name,
            // which is also the one listed.
            if (!MatchesDosWildcard(pattern, entry.dosName)) continue;
            listing.entries.push_back(ToDirectoryEntry(entry.dosName, entry.status));
        }
        return dos_code::Success;
    });
}

int Dos::FreeBytes(std::string_view drive, std::uint64_t& bytes) {
    const char letter = DriveOfText(*state_, drive);
    return WithDosCode([&] {
        const fs::path root = ReadyRoot(*state_, letter);
        struct statvfs volume {};
        if (::statvfs(root.c_str(), &volume) != 0) return dos_code::AccessDenied;
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Widening before
        // the product keeps it from overflowing a narrower type: 2,000,000 blocks of 4096 bytes
        // give 8,192,000,000.
        bytes = static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
        return dos_code::Success;
    });
}

int Dos::MakeDirectory(std::string_view path) {
    return WithDosCode([&] {
        const Target target = ResolveTarget(*state_, WithoutTrailingSeparator(path));
        // Tests the path as given: an empty one is no path at all (3), while one that comes down
        // to a directory itself names something that already exists (5).
        if (target.name.empty()) return path.empty() ? dos_code::PathNotFound : dos_code::AccessDenied;
        if (HasDosWildcard(target.name) || !IsCreatableDosName(target.name)) return dos_code::PathNotFound;
        if (FindTargetEntry(target)) return dos_code::AccessDenied;
        const std::string name = HostNameOfTarget(target);
        // The mode is narrowed by the process's umask.
        return ChangeIn(target.directory, [&](int at) { return ::mkdirat(at, name.c_str(), 0777); });
    });
}

int Dos::RemoveDirectory(std::string_view path) {
    return WithDosCode([&] {
        const Target target = ResolveTarget(*state_, WithoutTrailingSeparator(path));
        if (target.name.empty()) {
            // "." or the root: the root cannot go, a current directory may not.
            if (target.directory.names.empty()) return dos_code::AccessDenied;
            return HoldsCurrentDirectory(*state_, target.directory) ? dos_code::CurrentDirectory
                                                                    : dos_code::AccessDenied;
        }
        const auto entry = FindTargetEntry(target);
        if (!entry || entry->kind != EntryKind::Directory) return dos_code::PathNotFound;
        // Must come before the removal: a drive's current directory is only a list of names here,
        // so the host would let an empty one go and leave the list pointing nowhere.
        if (HoldsCurrentDirectory(*state_, Enter(target.directory, *entry))) return dos_code::CurrentDirectory;
        // The host refuses a directory that still has entries, which ChangeIn turns into 5.
        return ChangeIn(target.directory, [&](int at) { return ::unlinkat(at, entry->name.c_str(), AT_REMOVEDIR); });
    });
}

int Dos::Rename(std::string_view from, std::string_view to) {
    return WithDosCode([&] {
        from = WithoutTrailingSeparator(from);
        to = WithoutTrailingSeparator(to);
        // Compared before either path is resolved, so a move to another drive gives 17 even when
        // the source is missing. With C: current, "A:X" to "Y" is such a move.
        if (DriveNamed(*state_, from) != DriveNamed(*state_, to)) return dos_code::NotSameDevice;
        const Target source = ResolveTarget(*state_, from);
        const auto entry = FindTargetEntry(source);
        if (!entry) return dos_code::FileNotFound;
        const Target destination = ResolveTarget(*state_, to);
        if (destination.name.empty() || !IsCreatableDosName(destination.name)) return dos_code::PathNotFound;
        if (entry->kind == EntryKind::Directory) {
            if (HoldsCurrentDirectory(*state_, Enter(source.directory, *entry))) return dos_code::CurrentDirectory;
            // A directory cannot move into itself or below: C:\A to C:\A\B is refused here.
            if (LiesWithin(destination.directory.host, entry->target)) return dos_code::AccessDenied;
        }
        if (const auto existing = FindTargetEntry(destination)) {
            // Only the file itself may stand under the new name: a change of case.
            if (existing->path != entry->path) return dos_code::AccessDenied;
            // The name already has the wanted spelling. Going on would fail, since
            // RENAME_NOREPLACE reports an existing name even when it is the same file.
            if (destination.directory.host / HostNameOfTarget(destination) == entry->path) return dos_code::Success;
        }
        return RenameWithoutReplacing(source.directory, entry->name, destination.directory,
                                      HostNameOfTarget(destination));
    });
}

}  // namespace kestrun

/*
 * Finds and lists the host entries a DOS program may see. Lookup and listing both read raw names
 * through NamesIn and pass them to Classify, which follows links and drops what leads out of the
 * drive or is neither file nor directory. An entry that cannot be seen is an empty result, while a
 * refusal or a disk fault is raised as ResolveFailure. The root handed in must be canonical, since
 * links are checked against it by path elements.
 */
#include "platform/dos/host_directory.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include "platform/dos/dos_path.h"
#include "platform/dos/host_names.h"
#include "platform/dos/resolve_failure.h"

namespace kestrun::dos_detail {

namespace fs = std::filesystem;

namespace {

// Why the host could not look: refused, or its disk failed; else not there.
[[noreturn]] void FailLooking(int error) {
    if (error == EACCES) throw ResolveFailure{Failure::Denied};
    if (error == EIO) throw ResolveFailure{Failure::DiskFault};
    throw ResolveFailure{Failure::NotFound};
}

std::optional<EntryKind> KindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) return EntryKind::File;
    if (S_ISDIR(status.st_mode)) return EntryKind::Directory;
    return std::nullopt;  // devices, pipes and sockets are no DOS files
}

// A link counts only while it leads inside the drive; a dangling one is not there.
std::optional<HostEntry> Classify(const fs::path& directory, const std::string& name, const fs::path& root) {
    HostEntry entry;
    entry.name = name;
    entry.dosName = DosNameOf(name);
    entry.path = directory / name;
    struct stat own {};
    if (hostDirectoryCalls().lstat(entry.path.c_str(), &own) != 0) {
        // Only a refusal or a disk fault is raised. Other errors mean the name is not there, which
        // lets FindHostEntry go on to search without regard to case.
        if (errno == EACCES || errno == EIO) FailLooking(errno);
        return std::nullopt;
    }
    entry.target = entry.path;
    entry.status = own;
    if (S_ISLNK(own.st_mode)) {
        std::error_code error;
        entry.target = fs::canonical(entry.path, error);
        if (error || !LiesWithin(entry.target, root)) return std::nullopt;
        // The status becomes that of the target, so kind, size and times describe the file, while
        // path still names the link.
        if (::stat(entry.target.c_str(), &entry.status) != 0) return std::nullopt;
    }
    const auto kind = KindOf(entry.status);
    if (!kind) return std::nullopt;
    entry.kind = *kind;
    return entry;
}

std::vector<std::string> NamesIn(const fs::path& directory) {
    // The pointer closes the stream on every way out, including the throws below.
    std::unique_ptr<DIR, int (*)(DIR*)> stream(hostDirectoryCalls().opendir(directory.c_str()), ::closedir);
    if (!stream) FailLooking(errno);
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // is cleared before each call.
    errno = 0;
    for (const dirent* item; (item = ::readdir(stream.get())) != nullptr; errno = 0) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        names.emplace_back(name);
    }
    if (errno == EIO) FailLooking(errno);
    return names;
}

// Names equal but for case are ordered by spelling, so the listing does not depend on the order
// the host returns them in.
bool ByName(const HostEntry& a, const HostEntry& b) {
    const std::string foldedA = FoldedName(a.dosName), foldedB = FoldedName(b.dosName);
    return foldedA != foldedB ? foldedA < foldedB : a.dosName < b.dosName;
}

}  // namespace

// One table shared by the whole program: a replaced call stays in force for all later lookups
// until it is put back.
HostDirectoryCalls& hostDirectoryCalls() {
    static HostDirectoryCalls calls;
    return calls;
}

bool LiesWithin(const fs::path& path, const fs::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // the empty last element of "/a/b/"
        // Whole elements are compared, so "/home/me2" is not within "/home/me"; a path shorter
        // than the root is outside too.
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

std::optional<HostEntry> FindHostEntry(const fs::path& directory, std::string_view dosName, const fs::path& root) {
    if (!IsDosNameable(dosName)) return std::nullopt;
    const std::string hostName = HostNameOf(dosName);
    if (!IsUsableHostName(hostName)) return std::nullopt;
    // The exact spelling wins over other cases and spares reading the whole directory.
    if (auto exact = Classify(directory, hostName, root)) return exact;
    // Without the exact spelling, the first name in byte order that differs only in case.
    std::vector<std::string> candidates;
    for (auto& name : NamesIn(directory))
        if (SameNameIgnoringCase(DosNameOf(name), dosName)) candidates.push_back(std::move(name));
    // Sorting makes the choice repeatable: of "Readme" and "README" the second is tried first, as
    // 'E' comes before 'e'. A candidate that Classify drops gives way to the next.
    std::sort(candidates.begin(), candidates.end());
    for (const auto& candidate : candidates)
        if (auto entry = Classify(directory, candidate, root)) return entry;
    return std::nullopt;
}

std::vector<HostEntry> ListHostEntries(const fs::path& directory, const fs::path& root) {
    std::vector<HostEntry> entries;
    // NamesIn is called outside the try, so a directory that cannot be opened fails the whole
    // listing.
    for (const auto& name : NamesIn(directory)) {
        try {
            if (auto entry = Classify(directory, name, root)) entries.push_back(std::move(*entry));
        } catch (const ResolveFailure& failure) {
            // One entry the host will not show does not spoil the listing; a failing disk does.
            if (failure.failure == Failure::DiskFault) throw;
        }
    }
    std::sort(entries.begin(), entries.end(), ByName);
    return entries;
}

}  // namespace kestrun::dos_detail

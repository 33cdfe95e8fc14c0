#pragma once
#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrun::dos_detail {

enum class EntryKind { File, Directory };

// A name in a host directory that this DOS can see: a regular file or a
// directory, or a symbolic link that leads to one inside the drive.
struct HostEntry {
    std::string name;     // its own name in its directory, as the host spells it
    std::string dosName;  // the same as this DOS shows it (see host_names.h)
    EntryKind kind = EntryKind::File;
    std::filesystem::path path;    // the directory and the name: the link itself for a link
    std::filesystem::path target;  // canonical: where it leads
    struct stat status {};         // of the target
};

// The host calls through which entries are looked at; a test puts in
// failing ones to see how a failing disk is met.
struct HostDirectoryCalls {
    int (*lstat)(const char* path, struct stat* status) = ::lstat;
    DIR* (*opendir)(const char* path) = ::opendir;
};
HostDirectoryCalls& hostDirectoryCalls();

// Both paths canonical; the root itself counts as within.
bool LiesWithin(const std::filesystem::path& path, const std::filesystem::path& root);

// The entry of a DOS name. `directory` is canonical and lies within `root`.
// Raises ResolveFailure Denied when the host refuses to look into the
// directory, DiskFault when its disk fails.
std::optional<HostEntry> FindHostEntry(const std::filesystem::path& directory, std::string_view dosName,
                                       const std::filesystem::path& root);
// The visible entries, sorted by DOS name without regard to case, then by spelling.
std::vector<HostEntry> ListHostEntries(const std::filesystem::path& directory, const std::filesystem::path& root);

}  // namespace kestrun::dos_detail

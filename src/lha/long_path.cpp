/*
 * Opens, stats or unlinks a file in one system call when its path is short enough. A longer path
 * is walked to its parent directory with one openat per component, and the matching "at" call then
 * runs on the last name alone, so no single call sees the whole path.
 */
#include "lha/long_path.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include "lha/descriptor.h"

namespace lha {
namespace {

// PATH_MAX counts the terminating null, hence the strict comparison: with 4096, a path of 4095
// bytes still goes in one call.
bool FitsOneCall(const std::filesystem::path& path) { return path.native().size() < PATH_MAX; }

// A descriptor of the directory that holds `path`, reached name by name.
int OpenParent(const std::filesystem::path& path) {
    // O_PATH needs no read permission on a directory, so one that may only be searched can still
    // be crossed, as in an ordinary path lookup.
    Descriptor directory(open(path.is_absolute() ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const auto& part : path.relative_path().parent_path()) {
        if (directory.get() < 0) break;
        if (part.empty() || part == ".") continue;
        directory.reset(openat(directory.get(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return directory.release();
}

// Runs `call` on the parent's descriptor and the last name.
template <class Call>
int AtParent(const std::filesystem::path& path, Call call) {
    Descriptor parent(OpenParent(path));
    if (parent.get() < 0) return -1;
    return call(parent.get(), path.filename().c_str());
}

}  // namespace

int OpenPath(const std::filesystem::path& path, int flags) {
    if (FitsOneCall(path)) return open(path.c_str(), flags);
    return AtParent(path, [flags](int parent, const char* name) { return openat(parent, name, flags); });
}

int StatPath(const std::filesystem::path& path, struct stat& info) {
    if (FitsOneCall(path)) return stat(path.c_str(), &info);
    return AtParent(path, [&info](int parent, const char* name) { return fstatat(parent, name, &info, 0); });
}

int UnlinkPath(const std::filesystem::path& path) {
    if (FitsOneCall(path)) return unlink(path.c_str());
    return AtParent(path, [](int parent, const char* name) { return unlinkat(parent, name, 0); });
}

}  // namespace lha

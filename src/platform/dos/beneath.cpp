/*
 * Opens host paths relative to a descriptor of the drive's root, so the kernel refuses a lookup
 * that would leave it. OpenBeneath does one such open, and DirectoryBeneath keeps the resulting
 * directory descriptor until it is destroyed.
 */
#include "platform/dos/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace kestrun::dos_detail {

namespace fs = std::filesystem;

namespace {

int OpenAt2(int directory, const fs::path& relative, int flags, mode_t mode) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    // openat2 rejects a nonzero mode without O_CREAT with EINVAL, where plain open ignores it.
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (;;) {
        const long descriptor = ::syscall(SYS_openat2, directory, relative.c_str(), &how, sizeof how);
        // EAGAIN means a rename or mount ran alongside the lookup, so the same call is tried
        // again.
        if (descriptor >= 0 || errno != EAGAIN) return static_cast<int>(descriptor);
    }
}

}  // namespace

int OpenBeneath(const fs::path& root, const fs::path& path, int flags, mode_t mode) {
    const int rootDescriptor = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (rootDescriptor < 0) return -1;
    fs::path relative = path.lexically_relative(root);
    if (relative.empty()) relative = ".";
    int descriptor = OpenAt2(rootDescriptor, relative, flags | O_CLOEXEC, mode);
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(rootDescriptor);
    if (descriptor < 0 && error == ENOSYS) return ::open(path.c_str(), flags | O_CLOEXEC, mode);
    errno = error;
    return descriptor;
}

DirectoryBeneath::DirectoryBeneath(const fs::path& root, const fs::path& directory)
    : descriptor_(OpenBeneath(root, directory, O_PATH | O_DIRECTORY)) {}

DirectoryBeneath::~DirectoryBeneath() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace kestrun::dos_detail

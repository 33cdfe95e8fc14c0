#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kestrun::dos_detail {

// Opens a path of a drive so that the kernel itself keeps the lookup inside
// the drive's root: a directory on the way swapped for a link after the path
// was checked leads nowhere (EXDEV) instead of out of the drive. Where the
// kernel lacks that lookup, the checked path is opened as it is. Both paths
// absolute, `path` within `root`; returns a descriptor, or -1 and errno.
int OpenBeneath(const std::filesystem::path& root, const std::filesystem::path& path, int flags, mode_t mode = 0);

// A directory of a drive held open, for the *at() calls that change it.
class DirectoryBeneath {
public:
    DirectoryBeneath(const std::filesystem::path& root, const std::filesystem::path& directory);
    ~DirectoryBeneath();
    DirectoryBeneath(const DirectoryBeneath&) = delete;
    DirectoryBeneath& operator=(const DirectoryBeneath&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace kestrun::dos_detail

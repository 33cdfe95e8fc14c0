#pragma once
// Files by host paths of any length: a path longer than the system takes in
// one call is followed a directory at a time, as a deep tree walk finds it.
#include <sys/stat.h>

#include <filesystem>

namespace lha {

// As open(2), stat(2) and unlink(2); -1 with errno set on failure.
int OpenPath(const std::filesystem::path& path, int flags);
int StatPath(const std::filesystem::path& path, struct stat& info);
int UnlinkPath(const std::filesystem::path& path);

}  // namespace lha

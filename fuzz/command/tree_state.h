#pragma once
// What a tree holds, entry by entry, to tell what a command changed.
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>

namespace command_fuzz {

struct EntryState {
    char kind = 'f';       // 'f' file, 'd' directory, 'l' symbolic link
    std::string contents;  // a file's bytes, a link's target
    bool operator==(const EntryState&) const = default;
};

// Every entry below `root` by its path relative to it; links are not followed.
using TreeState = std::map<std::string, EntryState>;
TreeState ReadTree(const std::filesystem::path& root);

std::string ReadWhole(const std::filesystem::path& file);
void WriteWhole(const std::filesystem::path& file, const std::string& bytes);

}  // namespace command_fuzz

/*
 * Reads and writes whole files as raw bytes, and records a tree as a map from relative path to
 * kind and contents, so that two records can be compared with ==.
 */
#include "tree_state.h"

#include <fstream>
#include <sstream>

namespace command_fuzz {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWhole(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

TreeState ReadTree(const fs::path& root) {
    TreeState state;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) break;
        const std::string name = it->path().lexically_relative(root).string();
        // Must come before is_directory, which follows links and would record a link to a folder
        // as 'd', losing its target.
        if (it->is_symlink()) {
            state[name] = {'l', fs::read_symlink(it->path(), error).string()};
        } else if (it->is_directory()) {
            state[name] = {'d', {}};
        } else {
            state[name] = {'f', ReadWhole(it->path())};
        }
    }
    return state;
}

}  // namespace command_fuzz

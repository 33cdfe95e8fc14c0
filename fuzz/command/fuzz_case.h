#pragma once
// One case of the whole-command fuzzer: a small tree on drives C: and D:
// beside a folder outside every drive, maybe an archive, and an archiver
// command line on DOS paths, all drawn from one seed.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace command_fuzz {

struct FuzzCase {
    std::filesystem::path root;  // holds c/, d/ (the drives) and outside/
    std::string startDirectory;  // "c" or "c/docs", below root
    char command = 'l';
    std::string line;         // the arguments as typed after "lha"
    std::string archiveHost;  // the archive named, relative to root
    std::string destination;  // where e and x extract to, relative to root; empty: the current directory
    std::string secret;       // the bytes of the file outside the drives
};

// Makes the tree below `root` (which must be empty) and the command line.
FuzzCase MakeCase(std::mt19937_64& random, const std::filesystem::path& root,
                  const std::vector<std::filesystem::path>& seedArchives);

}  // namespace command_fuzz

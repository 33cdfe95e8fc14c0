#pragma once
// An archive opened for reading: its members one after another.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "lha/header_reader.h"
#include "lha/member_header.h"
#include "lha/random_access.h"

namespace lha {

class Archive {
public:
    // Opens the file and finds its first header. False with a message when
    // the file cannot be read or is no LZH archive.
    bool Open(const std::filesystem::path& path, std::string& error);
    // `expectedStart`: where the first header should be, when known (the end
    // of a self-extractor's program); the file is searched otherwise.
    bool Open(std::unique_ptr<RandomAccess> file, std::string& error, std::uint64_t expectedStart = 0);

    // The next member; false at the end, with error() set when the archive
    // is damaged there.
    bool Next(MemberHeader& header);
    const std::string& error() const { return error_; }

    RandomAccess& file() { return *file_; }
    // Bytes before the first header: the program of a self-extracting archive.
    std::uint64_t stubSize() const { return first_; }
    // The permission bits of the file opened by path; a rewritten archive keeps them.
    mode_t permissions() const { return permissions_; }

private:
    bool LiesInside(const MemberHeader& header) const;

    std::unique_ptr<RandomAccess> file_;
    std::uint64_t first_ = 0, position_ = 0;
    mode_t permissions_ = 0644;
    std::string error_;
    bool done_ = false;
};

}  // namespace lha

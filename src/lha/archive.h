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
    // Opens the file and finds its first header. Fails when the file cannot
    // be read or is no LZH archive.
    [[nodiscard]] Outcome Open(const std::filesystem::path& path);
    // `expectedStart`: where the first header should be, when known (the end
    // of a self-extractor's program); the file is searched otherwise.
    [[nodiscard]] Outcome Open(std::unique_ptr<RandomAccess> file, std::uint64_t expectedStart = 0);

    // The next member; false at the end, with damage() set when the archive
    // is damaged there.
    bool Next(MemberHeader& header);
    const Outcome& damage() const { return damage_; }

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
    Outcome damage_;
    bool done_ = false;
};

}  // namespace lha

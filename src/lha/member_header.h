#pragma once
// One member of an LZH archive as its header describes it.
#include <cstdint>
#include <optional>
#include <string>

#include "lha/codec/methods.h"

namespace lha {

struct MemberHeader {
    std::string method{StoredMethod().id};
    std::uint64_t packedSize = 0;
    std::uint64_t originalSize = 0;
    std::int64_t mtime = 0;  // seconds since 1970, UTC
    std::uint8_t dosAttribute = 0x20;
    int level = 1;
    char osId = 'U';        // 0 when the header has none (level 0)
    std::uint16_t crc = 0;  // CRC-16 of the original data
    // Directories and name joined with "/", as stored (no leading or
    // trailing separator); not yet checked for safety.
    std::string path;
    std::string linkTarget;                 // symbolic links only
    std::optional<std::uint16_t> unixMode;  // with the file-type bits
    std::optional<std::uint16_t> uid, gid;
    std::string userName, groupName;
    std::string comment;

    // Where the member lies in its archive.
    std::uint64_t headerOffset = 0;
    std::uint64_t dataOffset = 0;

    bool isDirectory = false;
    bool isSymlink = false;

    std::uint64_t endOffset() const { return dataOffset + packedSize; }
};

// The name as it appears on this system: an all-upper-case name from a DOS
// or OS/2 archiver is shown and extracted in lower case, as other Unix LHA
// readers do.
std::string LocalName(const MemberHeader& header);

// The last component of a path.
std::string BaseName(const std::string& path);

}  // namespace lha

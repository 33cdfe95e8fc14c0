#pragma once
// Parsing member headers of levels 0, 1, 2 and 3.
#include <cstdint>
#include <string>

#include "lha/member_header.h"
#include "lha/random_access.h"

namespace lha {

enum class HeaderStatus { Member, End, Bad };

struct HeaderResult {
    HeaderStatus status = HeaderStatus::Bad;
    std::string error;  // why a header is bad
};

// Reads the header at `offset`. End: the end marker, or the end of the file
// at a header boundary.
HeaderResult ReadHeader(RandomAccess& file, std::uint64_t offset, MemberHeader& header);

// The offset of the first header: 0 for a plain archive, past the program
// for a self-extracting one. False when no header is found.
bool FindFirstHeader(RandomAccess& file, std::uint64_t& offset);

}  // namespace lha

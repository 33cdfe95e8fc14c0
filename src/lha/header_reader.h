#pragma once
// Parsing member headers of levels 0, 1, 2 and 3.
#include <cstdint>

#include "lha/codec/failure.h"
#include "lha/member_header.h"
#include "lha/random_access.h"

namespace lha {

// Reads the header at `offset` into `header`: true for a member. False at
// the end (the end marker, or the end of the file at a header boundary),
// or with `failure` set at a header that is bad.
bool ReadHeader(RandomAccess& file, std::uint64_t offset, MemberHeader& header, Outcome& failure);
// The same where a bad header counts as none.
bool ReadHeader(RandomAccess& file, std::uint64_t offset, MemberHeader& header);

// The offset of the first header: 0 for a plain archive, past the program
// for a self-extracting one. False when no header is found.
bool FindFirstHeader(RandomAccess& file, std::uint64_t& offset);

}  // namespace lha

#pragma once
// Writing member headers at levels 0, 1 and 2.
#include <cstdint>
#include <string>
#include <vector>

#include "lha/codec/failure.h"
#include "lha/member_header.h"

namespace lha {

// The header bytes for `header` at `header.level`. Its size depends only on
// the name, the level and whether sizes pass 32 bits, so a header written
// before the data can be rewritten in place once sizes and CRC are known.
// Fails (Refused) when the member cannot be written at that level.
[[nodiscard]] Outcome EncodeHeader(const MemberHeader& header, std::vector<std::uint8_t>& bytes);

}  // namespace lha

#pragma once
// MS-DOS time stamps of level-0 and level-1 headers: local time, two-second steps.
#include <cstdint>

namespace lha {

// Time word in the low half, date word in the high half, as stored.
std::uint32_t ToDosTime(std::int64_t unixTime);
std::int64_t FromDosTime(std::uint32_t dosTime);

}  // namespace lha

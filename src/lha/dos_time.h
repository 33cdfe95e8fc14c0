#pragma once
// MS-DOS time stamps of level-0 and level-1 headers, packed as the headers
// store them; the stamps themselves follow common/dos_time.h.
#include <cstdint>
#include <ctime>

namespace lha {

// Time word in the low half, date word in the high half, as stored.
std::uint32_t ToDosTime(std::int64_t unixTime);
std::int64_t FromDosTime(std::uint32_t dosTime);
// Local calendar fields to seconds since 1970, as mktime with no daylight flag.
std::int64_t LocalToUnix(std::tm local);

}  // namespace lha

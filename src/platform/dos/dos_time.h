#pragma once
#include <cstdint>
#include <ctime>

namespace kestrun::dos_detail {

// DOS date word: bits 15-9 years since 1980, 8-5 month, 4-0 day; time word:
// bits 15-11 hour, 10-5 minute, 4-0 seconds / 2. Both in local time.
struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// Times before 1980 or after 2107 are held to the first or last stamp DOS has.
DosStamp ToDosStamp(std::time_t moment);
std::time_t FromDosStamp(DosStamp stamp);

}  // namespace kestrun::dos_detail

#pragma once
// DOS time stamps, for the file services of the virtual DOS and the headers
// of the archiver alike. Kept in this header so that whatever reads archive
// headers needs nothing more to link.
#include <algorithm>
#include <cstdint>
#include <ctime>

namespace kestrun {

// DOS date word: bits 15-9 years since 1980, 8-5 month, 4-0 day; time word:
// bits 15-11 hour, 10-5 minute, 4-0 seconds / 2. Both in local time.
struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

inline constexpr int FirstDosYear = 1980;
inline constexpr int LastDosYear = FirstDosYear + 127;
// 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
inline constexpr DosStamp FirstDosStamp{(1 << 5) | 1, 0};
inline constexpr DosStamp LastDosStamp{(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};

// Times before 1980 or after 2107 are held to the first or last stamp DOS
// has; odd seconds go down to the even second below.
inline DosStamp ToDosStamp(std::time_t moment) {
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) return FirstDosStamp;
    const int year = local.tm_year + 1900;
    if (year < FirstDosYear) return FirstDosStamp;
    if (year > LastDosYear) return LastDosStamp;
    DosStamp stamp;
    stamp.date = static_cast<std::uint16_t>(((year - FirstDosYear) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    stamp.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return stamp;
}

// The local calendar fields a stamp names, by the one rule: a word with month
// or day 0 names no day, and the first one is taken. Fields out of range
// otherwise (month 13, minute 63) are left for the conversion to carry over.
inline std::tm LocalFieldsOf(DosStamp stamp) {
    std::tm local{};
    local.tm_year = FirstDosYear + (stamp.date >> 9) - 1900;
    local.tm_mon = std::max(1, (stamp.date >> 5) & 0x0F) - 1;
    local.tm_mday = std::max(1, stamp.date & 0x1F);
    local.tm_hour = stamp.time >> 11;
    local.tm_min = (stamp.time >> 5) & 0x3F;
    local.tm_sec = (stamp.time & 0x1F) * 2;
    local.tm_isdst = -1;
    return local;
}

// -1 when the host cannot hold the moment.
inline std::time_t FromDosStamp(DosStamp stamp) {
    std::tm local = LocalFieldsOf(stamp);
    return std::mktime(&local);
}

}  // namespace kestrun

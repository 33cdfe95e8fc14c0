/*
 * Converts between host time and the packed DOS date and time words by way of local calendar
 * fields. The DOS side counts in steps of two seconds, so an odd second is lost on a round trip.
 */
#include "platform/dos/dos_time.h"

#include <algorithm>

namespace kestrun::dos_detail {

namespace {

constexpr int FirstYear = 1980;
constexpr int LastYear = FirstYear + 127;
constexpr DosStamp FirstStamp{(1 << 5) | 1, 0};
constexpr DosStamp LastStamp{(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};

}  // namespace

DosStamp ToDosStamp(std::time_t moment) {
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) return FirstStamp;
    const int year = local.tm_year + 1900;
    if (year < FirstYear) return FirstStamp;
    if (year > LastYear) return LastStamp;
    DosStamp stamp;
    // tm_mon counts from 0 and DOS months from 1: 15 March 1990 packs as 10 * 512 + 3 * 32 + 15 =
    // 5231.
    stamp.date = static_cast<std::uint16_t>(((year - FirstYear) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    stamp.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return stamp;
}

std::time_t FromDosStamp(DosStamp stamp) {
    std::tm local{};
    local.tm_year = FirstYear + (stamp.date >> 9) - 1900;
    // A word with month or day 0 names no day; take the first one.
    local.tm_mon = std::max(1, (stamp.date >> 5) & 0x0F) - 1;
    local.tm_mday = std::max(1, stamp.date & 0x1F);
    local.tm_hour = stamp.time >> 11;
    local.tm_min = (stamp.time >> 5) & 0x3F;
    local.tm_sec = (stamp.time & 0x1F) * 2;
    // Lets mktime find out whether summer time held on that day; the 0 from the cleared struct
    // would claim it did not.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace kestrun::dos_detail

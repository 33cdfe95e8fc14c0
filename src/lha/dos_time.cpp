#include "lha/dos_time.h"

#include <ctime>

namespace lha {

std::uint32_t ToDosTime(std::int64_t unixTime) {
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm local {};
    if (!localtime_r(&t, &local) || local.tm_year < 80) return (1u << 5 | 1u) << 16;  // 1980-01-01
    if (local.tm_year > 207) local = std::tm {0, 58, 23, 31, 11, 207, 0, 0, 0, 0, nullptr};
    std::uint32_t date = static_cast<std::uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    std::uint32_t time = static_cast<std::uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return date << 16 | time;
}

std::int64_t FromDosTime(std::uint32_t dosTime) {
    std::uint32_t date = dosTime >> 16, time = dosTime & 0xFFFF;
    std::tm local {};
    local.tm_year = static_cast<int>((date >> 9) & 0x7F) + 80;
    local.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
    local.tm_mday = static_cast<int>(date & 0x1F);
    local.tm_hour = static_cast<int>((time >> 11) & 0x1F);
    local.tm_min = static_cast<int>((time >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(time & 0x1F) * 2;
    return LocalToUnix(local);
}

// What mktime gives for local fields with no daylight flag, without its look
// at the time zone file on every call (a stat per member of a large
// archive): the fields read as universal time, moved by the zone's offset,
// which localtime_r finds after reading the zone once. Within a day of a
// change of offset the time may be skipped or repeated; there mktime
// decides, so that both always agree.
std::int64_t LocalToUnix(std::tm local) {
    std::tm fields = local;
    const std::time_t asUniversal = timegm(&fields);
    constexpr std::time_t kDay = 24 * 60 * 60;
    std::tm before {}, after {};
    if (asUniversal != static_cast<std::time_t>(-1)) {
        const std::time_t dayBefore = asUniversal - kDay, dayAfter = asUniversal + kDay;
        if (localtime_r(&dayBefore, &before) && localtime_r(&dayAfter, &after) && before.tm_gmtoff == after.tm_gmtoff)
            return static_cast<std::int64_t>(asUniversal - before.tm_gmtoff);
    }
    local.tm_isdst = -1;
    const std::time_t made = std::mktime(&local);
    return made == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(made);
}

}  // namespace lha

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
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(t);
}

}  // namespace lha

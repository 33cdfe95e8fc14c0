#include "lha/dos_time.h"

#include "common/dos_time.h"

namespace lha {

std::uint32_t ToDosTime(std::int64_t unixTime) {
    const kestrun::DosStamp stamp = kestrun::ToDosStamp(static_cast<std::time_t>(unixTime));
    return static_cast<std::uint32_t>(stamp.date) << 16 | stamp.time;
}

std::int64_t FromDosTime(std::uint32_t dosTime) {
    const kestrun::DosStamp stamp{static_cast<std::uint16_t>(dosTime >> 16),
                                  static_cast<std::uint16_t>(dosTime & 0xFFFF)};
    return LocalToUnix(kestrun::LocalFieldsOf(stamp));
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
    constexpr std::time_t Day = 24 * 60 * 60;
    std::tm before{}, after{};
    if (asUniversal != static_cast<std::time_t>(-1)) {
        const std::time_t dayBefore = asUniversal - Day, dayAfter = asUniversal + Day;
        if (localtime_r(&dayBefore, &before) && localtime_r(&dayAfter, &after) && before.tm_gmtoff == after.tm_gmtoff)
            return static_cast<std::int64_t>(asUniversal - before.tm_gmtoff);
    }
    local.tm_isdst = -1;
    const std::time_t made = std::mktime(&local);
    return made == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(made);
}

}  // namespace lha

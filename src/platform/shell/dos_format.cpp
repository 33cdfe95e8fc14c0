/*
 * Turns counts and packed DOS date and time words into the text of the shell's listings, each
 * function on its own and with no state kept.
 */
#include "platform/shell/dos_format.h"

#include <cstdio>

namespace kestrun {

std::string WithCommas(std::uintmax_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is still to come: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string DosDateText(std::uint16_t date) {
    // Seven bits of years since 1980, four of month and five of day: 23958 is 46, 12 and 22, shown
    // as "12-22-26".
    const unsigned year = (1980u + (date >> 9)) % 100u, month = (date >> 5) & 15u, day = date & 31u;
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%02u", month % 100u, day, year);
    return text;
}

std::string DosTimeText(std::uint16_t time) {
    const unsigned hours = time >> 11, minutes = (time >> 5) & 63u;
    // Hours 0 and 12 both show as 12, told apart by the "a" or "p".
    const unsigned shown = hours % 12u == 0 ? 12u : hours % 12u;
    char text[16];
    std::snprintf(text, sizeof text, "%2u:%02u%c", shown % 100u, minutes % 100u, hours < 12 ? 'a' : 'p');
    return text;
}

std::string Pad(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string blanks(width - text.size(), ' ');
    return right ? blanks + text : text + blanks;
}

}  // namespace kestrun

#pragma once
#include <cstdint>
#include <string>

namespace kestrun {

// 1234567 as "1,234,567", the way DOS prints sizes.
std::string WithCommas(std::uintmax_t value);

// DOS date and time words as DIR shows them: "12-22-26" and " 6:16p".
std::string DosDateText(std::uint16_t date);
std::string DosTimeText(std::uint16_t time);

// A text padded with blanks to `width`, on the right or (`right`) on the left.
std::string Pad(const std::string& text, std::size_t width, bool right = false);

}  // namespace kestrun

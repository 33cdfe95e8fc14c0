#pragma once
#include <optional>

namespace kestrun {

// The Unicode character that shows a code page 437 character as the EGA
// font draws it; 0, 32 and 255 (blank glyphs) all come out as U+0020.
char32_t Cp437ToUnicode(unsigned char ch);

// The code page 437 character a typed Unicode character stands for, or
// nothing when the code page has no such character or only as one of the
// control codes (0-31, 127).
std::optional<unsigned char> UnicodeToCp437(char32_t ch);

}  // namespace kestrun

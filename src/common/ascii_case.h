#pragma once
// Case changes that touch the letters A-Z only, as DOS makes them: every
// other byte (digits, punctuation, code page 437 letters, the bytes of a
// UTF-8 host name) stays as it is, whatever the host's locale says.
#include <string>
#include <string_view>

namespace kestrun {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string LowerCased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

inline std::string UpperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

}  // namespace kestrun

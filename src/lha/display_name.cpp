#include "lha/display_name.h"

namespace lha {
namespace {

void Escape(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

// The marks and overrides that change the direction of the text around
// them: a name holding one could show as another name.
bool ReordersText(std::string_view sequence) {
    static constexpr std::string_view BidiControls[] = {
        "\xD8\x9C",                                                                      // U+061C
        "\xE2\x80\x8E", "\xE2\x80\x8F",                                                  // U+200E, U+200F
        "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",  // U+202A..U+202E
        "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9",                  // U+2066..U+2069
    };
    for (std::string_view control : BidiControls)
        if (sequence == control) return true;
    return false;
}

// Length of a well-formed UTF-8 sequence at `at` that is neither a C1
// control nor a direction control; 0 otherwise.
std::size_t PrintableSequence(std::string_view s, std::size_t at) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (c >= 0xF5 || length == 0 || at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
    if (c == 0xC2 && static_cast<unsigned char>(s[at + 1]) < 0xA0) return 0;   // U+0080..U+009F
    if (c == 0xE0 && static_cast<unsigned char>(s[at + 1]) < 0xA0) return 0;   // overlong
    if (c == 0xF0 && static_cast<unsigned char>(s[at + 1]) < 0x90) return 0;   // overlong
    if (c == 0xED && static_cast<unsigned char>(s[at + 1]) >= 0xA0) return 0;  // a surrogate half
    if (c == 0xF4 && static_cast<unsigned char>(s[at + 1]) >= 0x90) return 0;  // beyond U+10FFFF
    if (ReordersText(s.substr(at, length))) return 0;
    return length;
}

}  // namespace

std::string DisplayName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (std::size_t length = c >= 0x80 ? PrintableSequence(name, i) : 0) {
            out.append(name.substr(i, length));
            i += length;
        } else {
            Escape(out, c);
            ++i;
        }
    }
    return out;
}

}  // namespace lha

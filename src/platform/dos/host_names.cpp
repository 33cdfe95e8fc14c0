/*
 * Each host name is turned into code page 437 bytes and back without loss, so that two host names
 * never share a DOS name. Going to DOS, every UTF-8 character becomes its code page byte if that
 * byte reads back as the same character; anything else is written as a code between two marks.
 * Going back, marks are taken in pairs and the text between them is decoded. The two directions
 * share one table rule and one code format, so a change to one must be matched in the other.
 */
#include "platform/dos/host_names.h"

#include <cstdint>
#include <optional>

#include "common/cp437.h"

namespace kestrun {
namespace {

constexpr unsigned char Mark = 0xFE;  // drawn as U+25A0 "■"
constexpr char32_t MarkCharacter = U'\u25A0';
constexpr char32_t NoBreakSpace = U'\u00A0';  // code page 437's FFh

struct Decoded {
    std::optional<char32_t> character;  // none: the byte at the front is no UTF-8
    std::size_t length = 1;
};

// One UTF-8 character from the front of `text` (not empty); overlong
// forms, surrogates and codes beyond U+10FFFF are no characters.
Decoded DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    // A lead of 80h to BFh is a continuation byte with nothing before it and gets length 0, which
    // the next line turns down.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return {};
    // Keeps the lead's payload bits: 5, 4 or 3 of them for lengths 2, 3 and 4. E6 97 A5 starts
    // with 6, then takes in 17h and 25h to give 65E5h.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        value = value << 6 | (next & 0x3F);
    }
    // Indexed by length. C1 81 would decode to 41h, below 80h, and is refused; otherwise it would
    // get the same DOS name as a plain "A".
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < Smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

void AppendUtf8(char32_t ch, std::string& out) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | ch >> 6);
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | ch >> 12);
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ch >> 18);
        out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// The code page's character for a Unicode one, both ways exact: only
// characters that come back as themselves.
std::optional<unsigned char> ExactCp437(char32_t ch) {
    if (ch == NoBreakSpace) return 0xFF;
    if (ch < 0x80) return static_cast<unsigned char>(ch);
    const auto code = UnicodeToCp437(ch);
    // Codes below 80h are left out because UnicodeOfCp437 reads those as ASCII, and FFh because it
    // is kept for the no-break space.
    if (code && *code >= 0x80 && *code != 0xFF && Cp437ToUnicode(*code) == ch) return code;
    return std::nullopt;
}

char32_t UnicodeOfCp437(unsigned char code) {
    if (code == 0xFF) return NoBreakSpace;
    return code < 0x80 ? code : Cp437ToUnicode(code);
}

bool DosNameRefuses(char32_t ch) {
    return ch < 0x20 || ch == 0x7F || ch == U'"' || ch == U'*' || ch == U'?' || ch == U'<' || ch == U'>' ||
           ch == U'|' || ch == U':' || ch == U'\\' || ch == U'/';
}

std::string Hex(std::uint32_t value, int digits) {
    constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    // The loop runs at least once, so zero still gives digits; `digits` is a least width: 9 gives
    // "09", 65E5h all four.
    do {
        text.insert(text.begin(), Digits[value & 0xF]);
        value >>= 4;
    } while (value != 0 || static_cast<int>(text.size()) < digits);
    return text;
}

std::string Coded(const std::string& code) {
    return std::string(1, static_cast<char>(Mark)) + code + static_cast<char>(Mark);
}

// Host text in DOS characters; `keepAscii`: controls and separators stay.
std::string ToDos(std::string_view host, bool keepAscii) {
    std::string dos;
    while (!host.empty()) {
        const Decoded decoded = DecodeUtf8(host);
        if (!decoded.character) {
            // The "x" tells a stray byte from a character with the same number: the byte E3h is
            // "xE3", the character U+00E3 just "E3".
            std::string code = "x";
            code += Hex(static_cast<unsigned char>(host[0]), 2);
            dos += Coded(code);
        } else if (const char32_t ch = *decoded.character; ch == MarkCharacter) {
            // Doubled, so that a host name really spelled "■41■" becomes "■■41■■" and is not read
            // back as "A".
            dos += Coded("");
        } else if (ch < 0x80 && (keepAscii || !DosNameRefuses(ch))) {
            dos += static_cast<char>(ch);
        } else if (const auto code = ExactCp437(ch); code && ch >= 0x80) {
            dos += static_cast<char>(*code);
        } else {
            dos += Coded(Hex(ch, 2));
        }
        host.remove_prefix(decoded.length);
    }
    return dos;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The code between two marks at the front of `text` (which starts after
// the first): the host bytes it stands for and the DOS bytes it took.
std::optional<std::pair<std::string, std::size_t>> ReadCode(std::string_view text) {
    // Nothing is returned when the closing mark is absent or the text before it is no valid code;
    // HostNameOf then takes the first mark literally.
    const std::size_t end = text.find(static_cast<char>(Mark));
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view digits = text.substr(0, end);
    const bool rawByte = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
    if (rawByte) digits.remove_prefix(1);
    // Six digits are enough for 10FFFFh and keep the value from overflowing; a raw byte has two at
    // most.
    if (digits.empty() || digits.size() > (rawByte ? 2u : 6u)) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (HexValue(c) < 0) return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(HexValue(c));
    }
    std::string host;
    if (rawByte) {
        host += static_cast<char>(value);
    } else {
        // Surrogates and larger values are no characters, and DecodeUtf8 would not accept their
        // bytes either.
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
        AppendUtf8(value, host);
    }
    // The count includes the closing mark, so that it is not taken for the start of another code.
    return std::make_pair(host, end + 1);
}

}  // namespace

// A name from HostNameOf can fail this, since the code 2F decodes to "/" and 0 to NUL.
bool IsUsableHostName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::string DosNameOf(std::string_view hostName) { return ToDos(hostName, false); }

std::string DosTextOf(std::string_view hostText) { return ToDos(hostText, true); }

std::string HostNameOf(std::string_view dosText) {
    std::string host;
    while (!dosText.empty()) {
        const auto code = static_cast<unsigned char>(dosText[0]);
        dosText.remove_prefix(1);
        if (code != Mark) {
            AppendUtf8(UnicodeOfCp437(code), host);
            continue;
        }
        // Must come before ReadCode, which finds no digits between two adjacent marks and would
        // refuse them.
        if (!dosText.empty() && static_cast<unsigned char>(dosText[0]) == Mark) {
            AppendUtf8(MarkCharacter, host);
            dosText.remove_prefix(1);
        } else if (const auto coded = ReadCode(dosText)) {
            host += coded->first;
            dosText.remove_prefix(coded->second);
        } else {
            // Only the mark is used up; the bytes after it are read as ordinary characters in the
            // next rounds.
            AppendUtf8(MarkCharacter, host);
        }
    }
    return host;
}

}  // namespace kestrun

/*
 * Characters are written in whatever form the terminal's locale can show: UTF-8, Latin-1, or ASCII
 * helped by the line drawing set. The locale's codeset name picks the form once, and the writer
 * then turns characters into bytes one by one. It remembers between calls whether line drawing is
 * switched on, so output must end with Finish, or later text would appear as line pieces.
 */
#include "platform/host/terminal_charset.h"

#include <langinfo.h>

#include <clocale>
#include <optional>
#include <utility>

#include "common/ascii_case.h"

namespace kestrun {
namespace {

// Escape sequences that put the line drawing set, or ASCII again, in place of the ordinary
// characters; under the first, "q" shows as a horizontal line.
constexpr std::string_view EnterLineDrawing = "\x1b(0";
constexpr std::string_view LeaveLineDrawing = "\x1b(B";

// Codeset names vary in spelling: "UTF-8" and "utf8" both fold to "utf8".
std::string Folded(std::string_view text) {
    std::string folded;
    for (const char c : text)
        if (c != '-' && c != '_') folded += AsciiLower(c);
    return folded;
}

// The line drawing character for a frame, shade or symbol of the code
// page; double lines are drawn single, as the set has no others.
std::optional<char> LineDrawingOf(char32_t ch) {
    // The degree, plus-minus, pound and middle dot entries serve ASCII terminals only, as Put
    // sends these four directly in Latin-1.
    static constexpr std::pair<char32_t, char> Table[] = {
        {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'}, {U'╔', 'l'}, {U'╒', 'l'}, {U'╓', 'l'},
        {U'┐', 'k'}, {U'╗', 'k'}, {U'╕', 'k'}, {U'╖', 'k'}, {U'└', 'm'}, {U'╚', 'm'}, {U'╘', 'm'}, {U'╙', 'm'},
        {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'}, {U'├', 't'}, {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'},
        {U'┤', 'u'}, {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'}, {U'┬', 'w'}, {U'╦', 'w'}, {U'╤', 'w'}, {U'╥', 'w'},
        {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'}, {U'╨', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'},
        {U'░', 'a'}, {U'▒', 'a'}, {U'▓', 'a'}, {U'█', 'a'}, {U'▀', 'a'}, {U'▄', 'a'}, {U'▌', 'a'}, {U'▐', 'a'},
        {U'♦', '`'}, {U'°', 'f'}, {U'±', 'g'}, {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'·', '~'},
        {U'∙', '~'},
    };
    for (const auto& [from, to] : Table)
        if (from == ch) return to;
    return std::nullopt;
}

// The plain letter of a Latin-1 letter (À-ÿ); "?" for the signs among them.
char PlainLetterOf(char32_t ch) {
    // Indexed from U+00C0: "é" is E9h, entry 41, an "e".
    static constexpr std::string_view Letters = "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYPsaaaaaaaceeeeiiiidnooooo?ouuuuypy";
    return ch >= 0xC0 && ch <= 0xFF ? Letters[ch - 0xC0] : '?';
}

}  // namespace

TerminalCharset CharsetOfCodeset(std::string_view codeset) {
    const std::string name = Folded(codeset);
    if (name == "utf8") return TerminalCharset::Utf8;
    // Windows-1252 agrees with Latin-1 from A0h to FFh, the only 8-bit range Put sends.
    if (name.rfind("iso8859", 0) == 0 || name == "latin1" || name == "cp1252" || name == "windows1252")
        return TerminalCharset::Latin1;
    return TerminalCharset::Ascii;
}

TerminalCharset DetectTerminalCharset() {
    // Asked without leaving the program's own locale changed.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    const std::string saved = current ? current : "C";
    // A failed call leaves the locale as it was, so nothing needs restoring here.
    if (!std::setlocale(LC_CTYPE, "")) return TerminalCharset::Ascii;
    // Has to be asked before the locale is restored, since the answer is for the current one.
    const TerminalCharset charset = CharsetOfCodeset(nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, saved.c_str());
    return charset;
}

void CharacterWriter::Put(char32_t ch, std::string& out) {
    if (charset_ == TerminalCharset::Utf8) {
        Shift(false, out);
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | ch >> 6);
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            // Three bytes hold characters up to U+FFFF, the most `ch` may be here: U+2500 becomes
            // E2 94 80.
            out += static_cast<char>(0xE0 | ch >> 12);
            out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
        return;
    }
    // 80h to 9Fh are control codes in Latin-1 and are not sent as characters.
    const bool latin1 = charset_ == TerminalCharset::Latin1 && ch >= 0xA0 && ch <= 0xFF;
    if ((ch >= 0x20 && ch < 0x7F) || latin1) {
        // Needed before the character, as an ordinary "q" would otherwise come out as a line.
        Shift(false, out);
        out += static_cast<char>(ch);
    } else if (const auto drawn = LineDrawingOf(ch)) {
        Shift(true, out);
        out += *drawn;
    } else {
        Shift(false, out);
        out += PlainLetterOf(ch);
    }
}

void CharacterWriter::Finish(std::string& out) { Shift(false, out); }

void CharacterWriter::Shift(bool lineDrawing, std::string& out) {
    // Switching only on a change lets a run of frame characters share one pair of sequences.
    if (lineDrawing == lineDrawing_) return;
    out += lineDrawing ? EnterLineDrawing : LeaveLineDrawing;
    lineDrawing_ = lineDrawing;
}

}  // namespace kestrun

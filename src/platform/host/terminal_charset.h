#pragma once
#include <string>
#include <string_view>

namespace kestrun {

// The characters the terminal takes and sends, by its locale.
enum class TerminalCharset {
    Utf8,    // every character of the code page as its Unicode equivalent
    Latin1,  // one byte a character: ISO 8859-1 (-15) and the like
    Ascii,   // seven bits: the C or POSIX locale, and any other
};

// The charset of a codeset name as nl_langinfo(CODESET) gives it ("UTF-8",
// "ISO-8859-1", "ANSI_X3.4-1968", ...).
TerminalCharset CharsetOfCodeset(std::string_view codeset);
// The charset of the locale the environment chooses (LC_ALL, LC_CTYPE, LANG).
TerminalCharset DetectTerminalCharset();

// Writes screen characters in the terminal's charset. Where it is not
// UTF-8, lines, corners and shades are drawn from the terminal's line
// drawing set (DEC special graphics, which xterm, tmux and the Linux
// console have), letters outside the charset as their plain letter, and
// anything else as "?". Finish() before anything but characters follows.
class CharacterWriter {
public:
    explicit CharacterWriter(TerminalCharset charset) : charset_(charset) {}

    void Put(char32_t ch, std::string& out);
    // Leaves the line drawing set, so that what follows is text again.
    void Finish(std::string& out);

private:
    void Shift(bool lineDrawing, std::string& out);

    TerminalCharset charset_;
    bool lineDrawing_ = false;
};

}  // namespace kestrun

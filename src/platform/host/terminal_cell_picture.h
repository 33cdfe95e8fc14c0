#pragma once
#include <cstdint>

namespace kestrun {

class Screen;

// One cell of the terminal: a character and palette entries as shown.
struct TerminalCell {
    char32_t ch = U' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const TerminalCell&) const = default;
};

// How one screen cell (rows and columns 1-based) is best shown by one
// terminal character. Text is its own character; in the graphics screen,
// pixels the glyph does not explain are pictured: lines as box-drawing
// characters (two parallel lines as a double line), a line of several
// colours, such as a dashed one, in its colours cell by cell in turn, and
// filled areas as the cell's background or a half block.
TerminalCell PictureOfCell(const Screen& screen, int row, int column);

}  // namespace kestrun

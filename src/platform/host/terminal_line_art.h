#pragma once
#include <cstdint>

#include "platform/console/screen.h"

namespace kestrun {

// The pixels of one cell and the ring of pixels around it, told apart
// from the cell's background colour: whatever is not background is ink.
// Offsets are from the cell's top left pixel, -1 to the cell's size.
class CellInk {
public:
    CellInk(const Screen& screen, int left, int top, std::uint8_t background);
    // Ink that is neither the background nor `fill`: the lines drawn along
    // the edge of a filled area.
    CellInk(const Screen& screen, int left, int top, std::uint8_t background, std::uint8_t fill);

    bool At(int dx, int dy) const { return ink_[dy + 1][dx + 1]; }

private:
    bool ink_[Screen::CellHeight + 2][Screen::CellWidth + 2];
};

// The box-drawing character that pictures the thin lines in a cell: a
// line that crosses an edge of the cell gives an arm on that side, two
// parallel lines a double arm. Only characters of code page 437 are used,
// so every console font has them.
char32_t LineArtCharacter(const CellInk& ink);

}  // namespace kestrun

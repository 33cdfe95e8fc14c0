#pragma once
#include <cstdint>

namespace kestrun {

class Screen;

// The pixels around one cell, told apart from the cell's background
// colour: whatever is not background is ink. Offsets are from the cell's
// top left pixel and may reach into the neighbouring cells.
struct CellInk {
    const Screen& screen;
    int left;
    int top;
    std::uint8_t background;

    bool At(int dx, int dy) const;
};

// The box-drawing character that pictures the thin lines in a cell: a
// line that crosses an edge of the cell gives an arm on that side, two
// parallel lines a double arm. Only characters of code page 437 are used,
// so every console font has them.
char32_t LineArtCharacter(const CellInk& ink);

}  // namespace kestrun

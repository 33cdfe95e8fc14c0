#pragma once
#include <cstdint>
#include <string_view>

#include "platform/console/font.h"
#include "platform/console/screen.h"

namespace kestrun::testing_screen {

// A graphics screen cleared to `background`, as set colours and clear leave it.
inline void GraphicsScreen(Screen& screen, std::uint8_t fg, std::uint8_t background) {
    screen.setMode(Screen::Mode::Graphics);
    screen.setBackground(background);
    screen.clear(fg, background);
}

// Text written cell by cell: glyph pixels in fg, the rest in bg.
inline void PrintAt(Screen& screen, int row, int column, std::string_view text, std::uint8_t fg, std::uint8_t bg) {
    for (char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        screen.setCell(row, column, {ch, fg, bg});
        for (int y = 0; y < Screen::CellHeight; ++y)
            for (int x = 0; x < Screen::CellWidth; ++x)
                screen.setPixel((column - 1) * 8 + x, (row - 1) * 14 + y, GlyphPixel(ch, x, y) ? fg : bg);
        ++column;
    }
}

// An outline with a 16-bit line style running from its top bit clockwise
// from the top left corner.
inline void Outline(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t colour, std::uint16_t style = 0xFFFF) {
    int step = 0;
    auto plot = [&](int x, int y) {
        if ((style >> (15 - step % 16)) & 1) screen.setPixel(x, y, colour);
        ++step;
    };
    for (int x = x1; x <= x2; ++x) plot(x, y1);
    for (int y = y1 + 1; y <= y2; ++y) plot(x2, y);
    for (int x = x2 - 1; x >= x1; --x) plot(x, y2);
    for (int y = y2 - 1; y > y1; --y) plot(x1, y);
}

inline void Fill(Screen& screen, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) screen.setPixel(x, y, colour);
}

// The main menu's double border: yellow, dashed over in light red, twice.
inline void MenuFrame(Screen& screen) {
    Outline(screen, 5, 5, 635, 345, 14);
    Outline(screen, 5, 5, 635, 345, 12, 0xCCCC);
    Outline(screen, 7, 7, 633, 343, 14);
    Outline(screen, 7, 7, 633, 343, 12, 0xCCCC);
}

}  // namespace kestrun::testing_screen

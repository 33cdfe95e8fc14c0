// The pixel side of the console: character cells, boxes and the video BIOS
// string write.
#include <algorithm>
#include <optional>

#include "platform/console/console.h"
#include "platform/console/font.h"

namespace kestrun {
namespace {

bool IsGraphics(const Screen& screen) { return screen.mode() == Screen::Mode::Graphics; }

}  // namespace

// Function 09h: glyph pixels in the colour, the rest of the cell in the
// background, which in the graphics mode is palette entry 0.
void Console::PaintCell(int row, int column, unsigned char ch, int fg, int bg) {
    if (row < 1 || row > Screen::Rows || column < 1 || column > Screen::Columns) return;
    const int left = (column - 1) * Screen::CellWidth;
    const int top = (row - 1) * Screen::CellHeight;
    const auto ink = static_cast<std::uint8_t>(fg & 0x0F);
    const auto paper = static_cast<std::uint8_t>(bg & 0x0F);
    const std::uint8_t paperPixel = IsGraphics(screen_) ? 0 : paper;
    for (int y = 0; y < Screen::CellHeight; ++y)
        for (int x = 0; x < Screen::CellWidth; ++x)
            screen_.setPixel(left + x, top + y, GlyphPixel(ch, x, y) ? ink : paperPixel);
    screen_.setCell(row, column, {ch, ink, paper});
}

// The XOR write of the graphics mode: only the glyph's pixels change. The
// cell's record takes the colours that came out of it.
void Console::XorCell(int row, int column, unsigned char ch, int colour) {
    if (row < 1 || row > Screen::Rows || column < 1 || column > Screen::Columns) return;
    const int left = (column - 1) * Screen::CellWidth;
    const int top = (row - 1) * Screen::CellHeight;
    const auto flip = static_cast<std::uint8_t>(colour & 0x0F);
    const auto shown = [&](std::uint8_t index) { return index == 0 ? screen_.background() : index; };
    // Until a pixel says otherwise (a blank glyph changes none), the cell's
    // first pixel stands for the colours.
    const std::uint8_t first = screen_.pixel(left, top);
    std::optional<std::uint8_t> ink, paper;
    for (int y = 0; y < Screen::CellHeight; ++y)
        for (int x = 0; x < Screen::CellWidth; ++x) {
            const std::uint8_t before = screen_.pixel(left + x, top + y);
            if (GlyphPixel(ch, x, y)) {
                screen_.setPixel(left + x, top + y, before ^ flip);
                if (!ink) ink = shown(before ^ flip);
            } else if (!paper) {
                paper = shown(before);
            }
        }
    screen_.setCell(row, column, {ch, ink.value_or(shown(first ^ flip)), paper.value_or(shown(first))});
}

// The style runs once around the outline, clockwise from (x1, y1): along the
// top, down the right side, back along the bottom and up the left side, each
// pixel taking the next bit from the top one down.
void Console::BoxOutline(int x1, int y1, int x2, int y2, int colour, std::uint16_t style) {
    if (!IsGraphics(screen_)) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const auto ink = static_cast<std::uint8_t>(colour & 0x0F);
    int step = 0;
    const auto plot = [&](int x, int y) {
        if (style & (0x8000 >> (step % 16))) screen_.setPixel(x, y, ink);
        ++step;
    };
    for (int x = x1; x <= x2; ++x) plot(x, y1);
    for (int y = y1 + 1; y <= y2; ++y) plot(x2, y);
    if (y2 > y1)
        for (int x = x2 - 1; x >= x1; --x) plot(x, y2);
    if (x2 > x1)
        for (int y = y2 - 1; y > y1; --y) plot(x1, y);
}

void Console::FilledBox(int x1, int y1, int x2, int y2, int colour) {
    if (!IsGraphics(screen_)) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const auto ink = static_cast<std::uint8_t>(colour & 0x0F);
    for (int y = std::max(y1, 0); y <= std::min(y2, Screen::Height - 1); ++y)
        for (int x = std::max(x1, 0); x <= std::min(x2, Screen::Width - 1); ++x) screen_.setPixel(x, y, ink);
}

// AX 1300h: the cells from (row, column) on, going on at column 1 below
// past column 80 and stopping at the end of the screen; the cursor stays.
// In the text mode the attribute's high nibble is the cell's background.
void Console::CellStringWrite(std::string_view text, int attribute, int row, int column) {
    int offset = (row - 1) * Screen::Columns + (column - 1);
    for (const char c : text) {
        if (offset < 0 || offset >= Screen::Rows * Screen::Columns) break;
        const int r = offset / Screen::Columns + 1;
        const int col = offset % Screen::Columns + 1;
        const auto ch = static_cast<unsigned char>(c);
        if (!IsGraphics(screen_))
            PaintCell(r, col, ch, attribute & 0x0F, (attribute >> 4) & 0x07);
        else if (attribute & 0x80)
            XorCell(r, col, ch, attribute & 0x0F);
        else
            PaintCell(r, col, ch, attribute & 0x0F, bg_);
        ++offset;
    }
}

}  // namespace kestrun

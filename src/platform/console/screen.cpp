/*
 * Keeps the display as two parallel arrays, pixels and cell records, plus a cursor and a change
 * counter. Clearing and scrolling update both arrays, but setPixel and setCell touch one each, so
 * the caller has to keep them in step. Pixel and cell writes outside the screen are dropped, while
 * cursor positions are clamped.
 */
#include "platform/console/screen.h"

#include <algorithm>

namespace kestrun {

const std::array<std::uint32_t, 16>& Screen::Palette() {
    static const std::array<std::uint32_t, 16> palette = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    return palette;
}

std::string Screen::rowText(int row) const {
    std::string text(Columns, ' ');
    for (int column = 1; column <= Columns; ++column) text[column - 1] = static_cast<char>(cell(row, column).ch);
    return text;
}

void Screen::setMode(Mode mode) {
    // Pixels and cells stay as they were; the console clears right after switching.
    mode_ = mode;
    touch();
}

void Screen::setBackground(std::uint8_t colour) {
    background_ = colour & 0x0F;
    touch();
}

void Screen::setPixel(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    pixels_[y * Width + x] = colour & 0x0F;
    touch();
}

void Screen::setCell(int row, int column, const Cell& cell) {
    if (row < 1 || column < 1 || row > Rows || column > Columns) return;
    cells_[(row - 1) * Columns + (column - 1)] = cell;
    touch();
}

void Screen::setCursor(int row, int column) {
    // Row 30 becomes 25, so the cursor always names a real cell.
    cursorRow_ = std::clamp(row, 1, Rows);
    cursorColumn_ = std::clamp(column, 1, Columns);
    touch();
}

// In the graphics mode the cleared pixels are palette entry 0, so that they
// follow the background; in the text mode they hold the colour itself.
std::uint8_t Screen::blankPixel(std::uint8_t bg) const { return mode_ == Mode::Graphics ? 0 : (bg & 0x0F); }

void Screen::clear(std::uint8_t fg, std::uint8_t bg) {
    pixels_.fill(blankPixel(bg));
    cells_.fill(Cell{' ', fg, bg});
    // Also counts the change, so no touch() is needed here.
    setCursor(1, 1);
}

void Screen::scrollUp(std::uint8_t fg, std::uint8_t bg) {
    // 640 * 14 = 8960 pixels, one character row. The cursor is left for the caller to place.
    const int rowPixels = Width * CellHeight;
    std::copy(pixels_.begin() + rowPixels, pixels_.end(), pixels_.begin());
    std::fill(pixels_.end() - rowPixels, pixels_.end(), blankPixel(bg));
    std::copy(cells_.begin() + Columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - Columns, cells_.end(), Cell{' ', fg, bg});
    touch();
}

}  // namespace kestrun

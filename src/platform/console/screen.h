#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace kestrun {

// The EGA display: in the graphics mode a 640x350 plane of palette indices
// with 80x25 cells of 8x14 pixels; in the text mode 80x25 character cells,
// which are drawn into the same plane with the same font.
// Rows and columns are 1-based, pixels 0-based.
//
// Palette entry 0 and the pixels: in the graphics mode the background of a
// character and every cleared or scrolled-in pixel is stored as index 0,
// which shows as background(), the colour that set colours last gave entry 0;
// so changing the background recolours all of them at once. Everything drawn
// in a colour (glyph pixels, boxes, the bar of a cell string write) stores
// that colour's index and keeps it. In the text mode there is no such entry:
// pixels hold the colours themselves and background() stays 0.
class Screen {
public:
    static constexpr int Width = 640;
    static constexpr int Height = 350;
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;
    static constexpr int CellWidth = 8;
    static constexpr int CellHeight = 14;

    enum class Mode { Text, Graphics };

    // What was last written into a cell: the character and its colours as
    // they showed then (a glyph XORed onto a bar gives the colours that came
    // out). The colours of the screen as it shows now are its pixels.
    struct Cell {
        unsigned char ch = ' ';
        std::uint8_t fg = 7;
        std::uint8_t bg = 0;
    };

    Mode mode() const { return mode_; }
    // Palette index of a pixel as stored; index 0 shows as background().
    std::uint8_t pixel(int x, int y) const { return pixels_[y * Width + x]; }
    // The colour that palette entry 0 shows (the background of set colours).
    std::uint8_t background() const { return background_; }
    // Palette index of a pixel as the eye sees it.
    std::uint8_t shownPixel(int x, int y) const {
        const std::uint8_t p = pixel(x, y);
        return p == 0 ? background_ : p;
    }
    const Cell& cell(int row, int column) const { return cells_[(row - 1) * Columns + (column - 1)]; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    // The characters of a row (1-based), 80 of them.
    std::string rowText(int row) const;
    // Grows on every change; hosts compare it to skip needless repaints.
    std::uint64_t version() const { return version_; }

    // 24-bit colours of the 16 EGA palette entries, as 0xRRGGBB.
    static const std::array<std::uint32_t, 16>& Palette();

    // Writing: used by the console operations.
    void setMode(Mode mode);
    void setBackground(std::uint8_t colour);
    void setPixel(int x, int y, std::uint8_t colour);
    void setCell(int row, int column, const Cell& cell);
    void setCursor(int row, int column);
    void clear(std::uint8_t fg, std::uint8_t bg);
    void scrollUp(std::uint8_t fg, std::uint8_t bg);
    void touch() { ++version_; }

private:
    std::uint8_t blankPixel(std::uint8_t bg) const;

    Mode mode_ = Mode::Text;
    std::array<std::uint8_t, Width * Height> pixels_{};
    std::array<Cell, Rows * Columns> cells_{};
    std::uint8_t background_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    std::uint64_t version_ = 0;
};

}  // namespace kestrun

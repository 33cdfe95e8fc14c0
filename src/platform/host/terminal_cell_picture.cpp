#include "platform/host/terminal_cell_picture.h"

#include <array>
#include <optional>

#include "common/cp437.h"
#include "platform/console/font.h"
#include "platform/console/screen.h"
#include "platform/host/terminal_line_art.h"

namespace kestrun {
namespace {

constexpr int W = Screen::CellWidth;
constexpr int H = Screen::CellHeight;

std::uint8_t Shown(const Screen& screen, std::uint8_t colour) {
    return colour == 0 && screen.mode() == Screen::Mode::Graphics ? screen.background() : colour & 15;
}

// The cell is text when its glyph's pixels share one colour and the rest
// of the cell another, as printing leaves it (or XOR writing onto a bar).
std::optional<TerminalCell> AsText(const Screen& screen, int left, int top, const Screen::Cell& cell) {
    const std::uint8_t* glyph = FontGlyphs[cell.ch];
    int on = -1, off = -1;
    for (int y = 0; y < H && (on < 0 || off < 0); ++y)
        for (int x = 0; x < W; ++x) (GlyphPixel(cell.ch, x, y) ? on : off) = screen.shownPixel(left + x, top + y);
    int mismatch = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int expected = (glyph[y] >> (W - 1 - x)) & 1 ? on : off;
            mismatch |= screen.shownPixel(left + x, top + y) ^ expected;
        }
    if (mismatch != 0) return std::nullopt;
    const auto fg = static_cast<std::uint8_t>(on >= 0 ? on : Shown(screen, cell.fg));
    const auto bg = static_cast<std::uint8_t>(off >= 0 ? off : Shown(screen, cell.bg));
    return TerminalCell{off >= 0 && on < 0 ? U' ' : Cp437ToUnicode(cell.ch), fg, bg};
}

struct ColourCounts {
    std::array<int, 16> count{};

    // The most frequent colour; a tie goes to `preferred`, then the lower entry.
    std::uint8_t Commonest(std::uint8_t preferred, int except = -1) const {
        int best = -1;
        for (int c = 0; c < 16; ++c) {
            if (c == except || count[c] == 0) continue;
            if (best < 0 || count[c] > count[best] || (count[c] == count[best] && c == preferred)) best = c;
        }
        return static_cast<std::uint8_t>(best < 0 ? preferred : best);
    }
};

ColourCounts CountColours(const Screen& screen, int left, int top) {
    ColourCounts counts;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ++counts.count[screen.shownPixel(left + x, top + y)];
    return counts;
}

// Ink that fills an area rather than drawing lines: a good part of it
// lies inside, with ink on all four sides.
bool FillsArea(const CellInk& ink, int inkPixels) {
    int inside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            inside += ink.At(x, y) && ink.At(x - 1, y) && ink.At(x + 1, y) && ink.At(x, y - 1) && ink.At(x, y + 1);
    return inside * 4 >= inkPixels;
}

// The block character (or none) whose shape misses the fewest pixels:
// a block misses the ink outside it and the background inside it.
char32_t BlockCharacter(const CellInk& ink) {
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!ink.At(x, y)) continue;
            ++(y < H / 2 ? top : bottom);
            ++(x < W / 2 ? left : right);
        }
    const int all = top + bottom, half = W * H / 2;
    const struct {
        char32_t ch;
        int misses;
    } blocks[] = {
        {U' ', all},
        {U'\u2588', 2 * half - all},
        {U'\u2580', half - top + bottom},
        {U'\u2584', half - bottom + top},
        {U'\u258C', half - left + right},
        {U'\u2590', half - right + left},
    };
    char32_t best = U' ';
    int fewest = W * H + 1;
    for (const auto& block : blocks)
        if (block.misses < fewest) fewest = block.misses, best = block.ch;
    return best;
}

// The colour a line is shown in: a line of several colours (a dashed
// one) takes them in turn from cell to cell, so the dashes stay visible.
// Colours with less than a quarter of the ink are specks, not dashes.
std::uint8_t LineColour(const ColourCounts& counts, std::uint8_t background, int row, int column) {
    int ink = 0;
    for (int c = 0; c < 16; ++c)
        if (c != background) ink += counts.count[c];
    std::array<std::uint8_t, 16> colours{};
    std::size_t found = 0;
    for (int c = 0; c < 16; ++c)
        if (c != background && counts.count[c] * 4 >= ink) colours[found++] = static_cast<std::uint8_t>(c);
    if (found == 0) return counts.Commonest(background, background);
    return colours[static_cast<std::size_t>(row + column) % found];
}

// A filled area's frame (the locator's red box in its dashed border) would
// vanish into the fill's block: where lines of a third colour cross the
// cell, they are pictured instead.
std::optional<TerminalCell> FrameOfFill(const Screen& screen, ColourCounts counts, std::uint8_t background,
                                        std::uint8_t fill, int row, int column, int left, int top) {
    counts.count[fill] = 0;
    if (counts.Commonest(background, background) == background) return std::nullopt;
    const char32_t line = LineArtCharacter(CellInk{screen, left, top, background, fill});
    if (line == U'\u00B7') return std::nullopt;  // specks, no line
    return TerminalCell{line, LineColour(counts, background, row, column), background};
}

TerminalCell PictureOfGraphics(const Screen& screen, int row, int column, int left, int top) {
    const Screen::Cell& cell = screen.cell(row, column);
    const ColourCounts counts = CountColours(screen, left, top);
    const std::uint8_t background = counts.Commonest(Shown(screen, cell.bg));
    const int inkPixels = W * H - counts.count[background];
    if (inkPixels == 0) return {U' ', Shown(screen, cell.fg), background};
    const CellInk ink{screen, left, top, background};
    if (FillsArea(ink, inkPixels)) {
        const std::uint8_t fill = counts.Commonest(background, background);
        if (auto frame = FrameOfFill(screen, counts, background, fill, row, column, left, top)) return *frame;
        const char32_t block = BlockCharacter(ink);
        if (block == U'\u2588') return {U' ', fill, fill};
        return {block, fill, background};
    }
    return {LineArtCharacter(ink), LineColour(counts, background, row, column), background};
}

}  // namespace

TerminalCell PictureOfCell(const Screen& screen, int row, int column) {
    const Screen::Cell& cell = screen.cell(row, column);
    if (screen.mode() == Screen::Mode::Text)
        return {Cp437ToUnicode(cell.ch), static_cast<std::uint8_t>(cell.fg & 15),
                static_cast<std::uint8_t>(cell.bg & 15)};
    const int left = (column - 1) * W, top = (row - 1) * H;
    if (auto text = AsText(screen, left, top, cell)) return *text;
    return PictureOfGraphics(screen, row, column, left, top);
}

}  // namespace kestrun

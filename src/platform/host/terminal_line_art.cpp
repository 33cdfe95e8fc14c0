#include "platform/host/terminal_line_art.h"

#include <array>

#include "platform/console/screen.h"

namespace kestrun {
namespace {

constexpr int W = Screen::CellWidth;
constexpr int H = Screen::CellHeight;
// Ink runs longer than this along an edge belong to a line that runs along it.
constexpr int ThickestLine = 3;

enum Arm { Left = 1, Right = 2, Up = 4, Down = 8 };

// By arms (Left | Right | Up | Down), then by weight: light, double
// horizontal arms, double vertical arms, double both ways.
constexpr std::array<std::array<char32_t, 4>, 16> Boxes = {{
    {U'\u00B7', U'\u00B7', U'\u00B7', U'\u00B7'},
    {U'\u2500', U'\u2550', U'\u2500', U'\u2550'},  // L
    {U'\u2500', U'\u2550', U'\u2500', U'\u2550'},  // R
    {U'\u2500', U'\u2550', U'\u2500', U'\u2550'},  // LR
    {U'\u2502', U'\u2502', U'\u2551', U'\u2551'},  // U
    {U'\u2518', U'\u255B', U'\u255C', U'\u255D'},  // LU
    {U'\u2514', U'\u2558', U'\u2559', U'\u255A'},  // RU
    {U'\u2534', U'\u2567', U'\u2568', U'\u2569'},  // LRU
    {U'\u2502', U'\u2502', U'\u2551', U'\u2551'},  // D
    {U'\u2510', U'\u2555', U'\u2556', U'\u2557'},  // LD
    {U'\u250C', U'\u2552', U'\u2553', U'\u2554'},  // RD
    {U'\u252C', U'\u2564', U'\u2565', U'\u2566'},  // LRD
    {U'\u2502', U'\u2502', U'\u2551', U'\u2551'},  // UD
    {U'\u2524', U'\u2561', U'\u2562', U'\u2563'},  // LUD
    {U'\u251C', U'\u255E', U'\u255F', U'\u2560'},  // RUD
    {U'\u253C', U'\u256A', U'\u256B', U'\u256C'},  // LRUD
}};

// Counts the strokes among `length` positions: runs of marked positions
// no longer than a thin line.
template <typename Marked>
int Strokes(int length, Marked marked) {
    int strokes = 0;
    int run = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && marked(i)) {
            ++run;
            continue;
        }
        if (run > 0 && run <= ThickestLine) ++strokes;
        run = 0;
    }
    return strokes;
}

struct Arms {
    int left, right, up, down;
};

Arms CrossingStrokes(const CellInk& ink) {
    return {
        Strokes(H, [&](int y) { return ink.At(0, y) && ink.At(-1, y); }),
        Strokes(H, [&](int y) { return ink.At(W - 1, y) && ink.At(W, y); }),
        Strokes(W, [&](int x) { return ink.At(x, 0) && ink.At(x, -1); }),
        Strokes(W, [&](int x) { return ink.At(x, H - 1) && ink.At(x, H); }),
    };
}

// Lines that end inside the cell without crossing an edge: pictured by
// their direction, or as a dot.
char32_t LooseLines(const CellInk& ink) {
    int across = 0, along = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!ink.At(x, y)) continue;
            across += x + 1 < W && ink.At(x + 1, y);
            along += y + 1 < H && ink.At(x, y + 1);
        }
    if (across == 0 && along == 0) return Boxes[0][0];
    if (across >= along) {
        const int rows = Strokes(H, [&](int y) {
            for (int x = 0; x + 1 < W; ++x)
                if (ink.At(x, y) && ink.At(x + 1, y)) return true;
            return false;
        });
        return rows >= 2 ? U'\u2550' : U'\u2500';
    }
    const int columns = Strokes(W, [&](int x) {
        for (int y = 0; y + 1 < H; ++y)
            if (ink.At(x, y) && ink.At(x, y + 1)) return true;
        return false;
    });
    return columns >= 2 ? U'\u2551' : U'\u2502';
}

}  // namespace

CellInk::CellInk(const Screen& screen, int left, int top, std::uint8_t background)
    : CellInk(screen, left, top, background, background) {}

CellInk::CellInk(const Screen& screen, int left, int top, std::uint8_t background, std::uint8_t fill) {
    for (int dy = -1; dy <= H; ++dy)
        for (int dx = -1; dx <= W; ++dx) {
            const int x = left + dx, y = top + dy;
            const bool onScreen = x >= 0 && y >= 0 && x < Screen::Width && y < Screen::Height;
            const std::uint8_t colour = onScreen ? screen.shownPixel(x, y) : background;
            ink_[dy + 1][dx + 1] = colour != background && colour != fill;
        }
}

char32_t LineArtCharacter(const CellInk& ink) {
    const Arms arms = CrossingStrokes(ink);
    const int shape = (arms.left ? Left : 0) | (arms.right ? Right : 0) | (arms.up ? Up : 0) | (arms.down ? Down : 0);
    if (shape == 0) return LooseLines(ink);
    const bool doubleHorizontal = arms.left >= 2 || arms.right >= 2;
    const bool doubleVertical = arms.up >= 2 || arms.down >= 2;
    return Boxes[shape][(doubleHorizontal ? 1 : 0) + (doubleVertical ? 2 : 0)];
}

}  // namespace kestrun

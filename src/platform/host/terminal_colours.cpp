/*
 * Prepares the SGR parameters for the 16 palette entries, so that drawing needs only a table
 * lookup. DetectColourDepth picks a depth from two environment strings, and MakeSgrColours fills
 * both tables through the helper for that depth: Sixteen uses the terminal's own colour numbers,
 * Indexed the nearest fixed palette entry, and Direct the exact red, green and blue.
 */
#include "platform/host/terminal_colours.h"

#include <string_view>

#include "platform/console/screen.h"

namespace kestrun {
namespace {

int Red(std::uint32_t rgb) { return (rgb >> 16) & 0xFF; }
int Green(std::uint32_t rgb) { return (rgb >> 8) & 0xFF; }
int Blue(std::uint32_t rgb) { return rgb & 0xFF; }

// The squared distance is enough for comparing, and at most 3 * 255 * 255 = 195075.
int Distance(std::uint32_t a, std::uint32_t b) {
    const int r = Red(a) - Red(b), g = Green(a) - Green(b), bl = Blue(a) - Blue(b);
    return r * r + g * g + bl * bl;
}

std::uint32_t Colour256(int index) {
    if (index >= 232) {
        // The grey ramp: 232 has level 8, 255 has level 238.
        const std::uint32_t level = 8 + 10 * (index - 232);
        return level << 16 | level << 8 | level;
    }
    static constexpr std::uint32_t Steps[] = {0, 95, 135, 175, 215, 255};
    // The 6 x 6 x 6 cube, with red counting 36, green 6 and blue 1: index 19 is cube 3, which is
    // blue 175 alone.
    const int cube = index - 16;
    return Steps[cube / 36] << 16 | Steps[cube / 6 % 6] << 8 | Steps[cube % 6];
}

// EGA entries 0-7 and 8-15 in the order of the ANSI colours (black, red,
// green, yellow, blue, magenta, cyan, white).
constexpr int AnsiOfEga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sixteen(int index, bool foreground) {
    // Entry 4 as foreground gives 30 + 1 = "31", and its bright partner 12 gives 90 + 1 = "91".
    const int base = index < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100);
    return std::to_string(base + AnsiOfEga[index & 7]);
}

std::string Indexed(int index, bool foreground) {
    return (foreground ? "38;5;" : "48;5;") + std::to_string(Nearest256(Screen::Palette()[index]));
}

std::string Direct(int index, bool foreground) {
    const std::uint32_t rgb = Screen::Palette()[index];
    return (foreground ? "38;2;" : "48;2;") + std::to_string(Red(rgb)) + ";" + std::to_string(Green(rgb)) + ";" +
           std::to_string(Blue(rgb));
}

}  // namespace

ColourDepth DetectColourDepth(const char* term, const char* colorterm) {
    // COLORTERM is asked first and outranks TERM. Null becomes an empty string, as a string_view
    // must not be built from null.
    const std::string_view deep = colorterm ? colorterm : "";
    if (deep == "truecolor" || deep == "24bit") return ColourDepth::TrueColour;
    const std::string_view name = term ? term : "";
    if (name.ends_with("-direct")) return ColourDepth::TrueColour;
    if (name.find("256") != std::string_view::npos) return ColourDepth::Indexed256;
    return ColourDepth::Sixteen;
}

int Nearest256(std::uint32_t rgb) {
    int best = 16;
    // The strict comparison keeps the lower index on a tie.
    for (int index = 17; index < 256; ++index)
        if (Distance(Colour256(index), rgb) < Distance(Colour256(best), rgb)) best = index;
    return best;
}

SgrColours MakeSgrColours(ColourDepth depth) {
    SgrColours colours;
    for (int index = 0; index < 16; ++index) {
        for (bool foreground : {true, false}) {
            std::string parameters;
            switch (depth) {
            case ColourDepth::Sixteen: parameters = Sixteen(index, foreground); break;
            case ColourDepth::Indexed256: parameters = Indexed(index, foreground); break;
            case ColourDepth::TrueColour: parameters = Direct(index, foreground); break;
            }
            (foreground ? colours.foreground : colours.background)[index] = std::move(parameters);
        }
    }
    return colours;
}

}  // namespace kestrun

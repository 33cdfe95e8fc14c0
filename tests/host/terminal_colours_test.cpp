/*
 * Checks how two environment strings choose a colour depth, and how the screen's sixteen colours
 * are then expressed as the nearest of 256 palette entries or as SGR codes.
 */
#include "platform/host/terminal_colours.h"

#include <gtest/gtest.h>

#include "platform/console/screen.h"

namespace kestrun {
namespace {

TEST(TerminalColours, DepthFromTheEnvironment) {
    struct Case {
        const char* term;
        const char* colorterm;
        ColourDepth depth;
    };
    // A null pointer is a variable that is not set. An unknown or empty COLORTERM leaves the
    // choice to TERM, so "yes" with plain xterm stays at sixteen.
    for (const Case& c :
         {Case{"xterm-256color", "truecolor", ColourDepth::TrueColour}, Case{"xterm", "24bit", ColourDepth::TrueColour},
          Case{"xterm-direct", nullptr, ColourDepth::TrueColour},
          Case{"tmux-256color", nullptr, ColourDepth::Indexed256}, Case{"screen-256color", "", ColourDepth::Indexed256},
          Case{"linux", nullptr, ColourDepth::Sixteen}, Case{"xterm", "yes", ColourDepth::Sixteen},
          Case{nullptr, nullptr, ColourDepth::Sixteen}})
        EXPECT_EQ(DetectColourDepth(c.term, c.colorterm), c.depth)
            << (c.term ? c.term : "-") << " " << (c.colorterm ? c.colorterm : "-");
}

// The EGA palette in the fixed part of the 256 colours: each entry nearest.
TEST(TerminalColours, EgaColoursInThe256ColourPalette) {
    // Blue, 0;0;170, lies nearest the cube's level 175, step 3, giving 16 + 3 = 19.
    const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int index = 0; index < 16; ++index) EXPECT_EQ(Nearest256(Screen::Palette()[index]), expected[index]) << index;
}

TEST(TerminalColours, SixteenColoursByName) {
    const SgrColours sgr = MakeSgrColours(ColourDepth::Sixteen);
    // SGR swaps red and blue: blue 1 becomes 30 + 4, red 4 becomes 40 + 1.
    EXPECT_EQ(sgr.foreground[1], "34");   // blue
    EXPECT_EQ(sgr.foreground[6], "33");   // brown as dark yellow
    EXPECT_EQ(sgr.foreground[14], "93");  // yellow
    EXPECT_EQ(sgr.background[4], "41");   // red
    EXPECT_EQ(sgr.background[9], "104");  // light blue
}

}  // namespace
}  // namespace kestrun

/*
 * Checks what PictureOfCell reports for single cells of a Screen: the character to show and its
 * foreground and background colours. A graphics screen holds pixels, so the tests draw text, lines
 * and boxes and then ask for cells whose contents they know; the last test asks the same of text
 * mode. Drawing uses pixel positions counted from 0, while cells are counted from 1 and measure 8
 * by 14 pixels, so pixel (80, 70) is the first one of row 6, column 11.
 */
#include "platform/host/terminal_cell_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>

#include "screen_drawing.h"

namespace kestrun {
namespace {

using namespace testing_screen;

}  // namespace

// GoogleTest finds this by argument-dependent lookup, which does not look into an unnamed
// namespace, so it stands in kestrun itself. std::dec undoes std::hex, which would otherwise stick
// and print the colours in hexadecimal.
void PrintTo(const TerminalCell& cell, std::ostream* out) {
    *out << "U+" << std::hex << static_cast<unsigned>(cell.ch) << std::dec << " in " << int(cell.fg) << " on "
         << int(cell.bg);
}

namespace {

constexpr std::uint8_t Blue = 1, Red = 4, LightCyan = 11, LightRed = 12, Yellow = 14;

class CellPicture : public testing::Test {
protected:
    CellPicture() : screen(std::make_unique<Screen>()) { GraphicsScreen(*screen, 11, Blue); }
    TerminalCell At(int row, int column) const { return PictureOfCell(*screen, row, column); }
    std::unique_ptr<Screen> screen;
};

TEST_F(CellPicture, TextIsItsCharacterInItsColours) {
    PrintAt(*screen, 3, 10, "A\xC9\x82\x01", Yellow, 0);
    EXPECT_EQ(At(3, 10), (TerminalCell{U'A', Yellow, Blue}));  // entry 0 shows the background
    EXPECT_EQ(At(3, 11).ch, U'\u2554');
    EXPECT_EQ(At(3, 12).ch, U'\u00E9');
    EXPECT_EQ(At(3, 13).ch, U'\u263A');
    // An untouched cell is a blank that carries the foreground given to GraphicsScreen, 11.
    EXPECT_EQ(At(4, 10), (TerminalCell{U' ', 11, Blue}));
}

TEST_F(CellPicture, MenuBorderIsADoubleLineDashedInYellowAndLightRed) {
    MenuFrame(*screen);
    struct Expected {
        int row, column;
        char32_t ch;
    };
    for (const Expected& e : {Expected{1, 1, U'\u2554'},
                              {1, 2, U'\u2550'},
                              {1, 40, U'\u2550'},
                              {1, 80, U'\u2557'},
                              {2, 1, U'\u2551'},
                              {13, 80, U'\u2551'},
                              {25, 1, U'\u255A'},
                              {25, 41, U'\u2550'},
                              {25, 80, U'\u255D'}}) {
        const TerminalCell cell = At(e.row, e.column);
        EXPECT_EQ(cell.ch, e.ch) << "row " << e.row << " column " << e.column;
        EXPECT_EQ(cell.bg, Blue);
    }
    // Neighbouring cells along each edge take the two colours in turn.
    for (int column = 2; column < 80; ++column) {
        EXPECT_NE(At(1, column).fg, At(1, column + 1).fg) << column;
        EXPECT_TRUE(At(1, column).fg == Yellow || At(1, column).fg == LightRed);
    }
    std::set<int> sideColours;
    // The set shows only that both colours occur down the side and that no third one does.
    for (int row = 2; row < 25; ++row) sideColours.insert(At(row, 1).fg);
    EXPECT_EQ(sideColours, (std::set<int>{LightRed, Yellow}));
    EXPECT_EQ(At(2, 2), (TerminalCell{U' ', 11, Blue}));
}

TEST_F(CellPicture, BlankPrintedOverTheBorderErasesItThere) {
    MenuFrame(*screen);
    PrintAt(*screen, 1, 40, " ", 15, 0);
    EXPECT_EQ(At(1, 40), (TerminalCell{U' ', 15, Blue}));
    EXPECT_EQ(At(1, 41).ch, U'\u2550');
}

TEST_F(CellPicture, SingleLinesAndCrossings) {
    // The offsets 3 and 6 put the lines inside their cells: x 35 lies in column 5 and 83 in column
    // 11, y 62 in row 5 and 118 in row 9.
    Outline(*screen, 4 * 8 + 3, 4 * 14 + 6, 10 * 8 + 3, 8 * 14 + 6, Yellow);
    Fill(*screen, 7 * 8 + 3, 4 * 14 + 6, 7 * 8 + 3, 8 * 14 + 6, Yellow);  // a bar down the middle
    EXPECT_EQ(At(5, 5).ch, U'\u250C');
    EXPECT_EQ(At(5, 6).ch, U'\u2500');
    EXPECT_EQ(At(5, 8).ch, U'\u252C');
    EXPECT_EQ(At(7, 8).ch, U'\u2502');
    EXPECT_EQ(At(9, 8).ch, U'\u2534');
    EXPECT_EQ(At(9, 11).ch, U'\u2518');
    EXPECT_EQ(At(7, 11), (TerminalCell{U'\u2502', Yellow, Blue}));
}

TEST_F(CellPicture, ALineOfManyColoursTakesOneOfThem) {
    // Eight pixels get the colours 2 to 9, so none outnumbers another and the test accepts
    // whichever is chosen.
    for (int x = 0; x < 8; ++x) screen->setPixel(80 + x, 14 * 5 + 6, static_cast<std::uint8_t>(2 + x));
    const TerminalCell cell = At(6, 11);
    EXPECT_EQ(cell.ch, U'\u2500');
    EXPECT_TRUE(cell.fg >= 2 && cell.fg <= 9);
}

TEST_F(CellPicture, FilledBoxesAreBackgroundsOrHalfBlocks) {
    // Both corners belong to the fill. y runs from 70 to 104 and row 8 begins at 98, so that row
    // gets 7 of its 14 pixel lines.
    Fill(*screen, 80, 70, 160 - 1, 70 + 28 + 6, Red);  // rows 6-7 whole, row 8 top half
    EXPECT_EQ(At(6, 11).ch, U' ');
    EXPECT_EQ(At(6, 11).bg, Red);
    EXPECT_EQ(At(7, 20).ch, U' ');
    EXPECT_EQ(At(7, 20).bg, Red);
    EXPECT_EQ(At(8, 15), (TerminalCell{U'\u2580', Red, Blue}));
    EXPECT_EQ(At(9, 15), (TerminalCell{U' ', 11, Blue}));
}

TEST_F(CellPicture, AFilledBoxKeepsTheDashedBorderAroundIt) {
    // The locator's question box: a red area just inside a yellow and light-red border.
    GraphicsScreen(*screen, 14, 0);
    // x 149 falls in column 19 and the fill starts at 150, so an edge cell holds background,
    // border and red fill together and must still come out as a line.
    Outline(*screen, 149, 74, 451, 151, Yellow);
    Outline(*screen, 149, 74, 451, 151, LightRed, 0xCCCC);
    Fill(*screen, 150, 75, 450, 150, Red);
    const struct {
        int row, column;
        char32_t ch;
    } edges[] = {
        {6, 19, U'\u250C'}, {6, 30, U'\u2500'},  {6, 57, U'\u2510'},  {8, 19, U'\u2502'},
        {8, 57, U'\u2502'}, {11, 19, U'\u2514'}, {11, 30, U'\u2500'}, {11, 57, U'\u2518'},
    };
    for (const auto& edge : edges) {
        const TerminalCell cell = At(edge.row, edge.column);
        EXPECT_EQ(cell.ch, edge.ch) << edge.row << "," << edge.column;
        EXPECT_TRUE(cell.fg == Yellow || cell.fg == LightRed) << edge.row << "," << edge.column;
    }
    EXPECT_EQ(At(9, 30).ch, U' ');
    EXPECT_EQ(At(9, 30).bg, Red);
}

TEST_F(CellPicture, GlyphsXoredOntoABarAreTextInTheXoredColour) {
    Fill(*screen, 0, 14, 639, 27, Red);
    screen->setCell(2, 5, {'L', 15, 0});
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            if (GlyphPixel('L', x, y)) screen->setPixel(32 + x, 14 + y, Red ^ 0x0F);
    // The foreground comes from the pixels, not from the 15 stored with the cell: 4 ^ 15 is 11,
    // light cyan.
    EXPECT_EQ(At(2, 5), (TerminalCell{U'L', LightCyan, Red}));
}

TEST(CellPictureText, TextModeShowsTheCellsAsWritten) {
    auto screen = std::make_unique<Screen>();
    screen->setMode(Screen::Mode::Text);
    screen->clear(7, 0);
    screen->setCell(1, 1, {0xB0, 14, 1});
    EXPECT_EQ(PictureOfCell(*screen, 1, 1), (TerminalCell{U'\u2591', 14, 1}));
    EXPECT_EQ(PictureOfCell(*screen, 1, 2), (TerminalCell{U' ', 7, 0}));
}

}  // namespace
}  // namespace kestrun

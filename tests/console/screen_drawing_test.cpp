// The graphics screen at the pixel level: boxes, printing, the string write.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/font.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun {
namespace {

// Draws through a console that the fixture has put into graphics mode, then reads the result back
// from its screen. The screen is seen in three ways: pixel gives the stored colour, where 0 stands
// for the background, shownPixel gives the colour that appears, and the cells keep characters with
// their colours. Pixels count from 0 and rows and columns from 1, with cells 8 pixels wide and 14
// high. Several tests draw in layers, so the order of their calls decides what is left on top.
class ScreenDrawing : public ::testing::Test {
protected:
    ScreenDrawing() { console.GraphicsScreen(); }

    const Screen& screen() const { return console.screen(); }

    // The pixels of a box outline, clockwise from the top left corner.
    std::vector<std::uint8_t> Outline(int x1, int y1, int x2, int y2) const {
        // Each side leaves out the corner that the side before it has taken, and the last one
        // stops short of the start. Every pixel is thus listed once, 2 * (x2 - x1) + 2 * (y2 - y1)
        // of them, and its index is its distance along the outline.
        std::vector<std::uint8_t> shown;
        for (int x = x1; x <= x2; ++x) shown.push_back(screen().shownPixel(x, y1));
        for (int y = y1 + 1; y <= y2; ++y) shown.push_back(screen().shownPixel(x2, y));
        for (int x = x2 - 1; x >= x1; --x) shown.push_back(screen().shownPixel(x, y2));
        for (int y = y2 - 1; y > y1; --y) shown.push_back(screen().shownPixel(x1, y));
        return shown;
    }

    // The menu's double border.
    void DrawFrame() {
        // The solid box has to come first. The style 0xCCCC has the bits 1100 over and over, and
        // the second box paints 12 only where a bit is set, so the 14 beneath shows in the gaps.
        console.BoxOutline(5, 5, 635, 345, 14, 0xFFFF);
        console.BoxOutline(5, 5, 635, 345, 12, 0xCCCC);
        console.BoxOutline(7, 7, 633, 343, 14, 0xFFFF);
        console.BoxOutline(7, 7, 633, 343, 12, 0xCCCC);
    }

    ScriptedHost host;
    Console console{host};
};

TEST_F(ScreenDrawing, DashedStyleOverASolidBoxGivesRunsOfTwoAndTwo) {
    console.SetColours(14, 1);
    DrawFrame();
    for (const int inset : {5, 7}) {
        // The dashes run on round the corners instead of starting afresh on each side. With inset
        // 5 the top edge is 630 steps long, so the top right corner has index 630; 630 % 4 is 2,
        // which makes it 14.
        const std::vector<std::uint8_t> outline = Outline(inset, inset, 640 - inset, 350 - inset);
        ASSERT_EQ(outline.size(), 2u * (640 - 2 * inset) + 2u * (350 - 2 * inset));
        for (std::size_t i = 0; i < outline.size(); ++i)
            ASSERT_EQ(outline[i], (i % 4) < 2 ? 12 : 14) << "pixel " << i << " of the outline at " << inset;
    }
    // One pixel of background between the two, and nothing drawn inside or outside.
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{6, 6}, {6, 100}, {320, 344}, {634, 200}, {4, 4}, {8, 8}, {320, 175}})
        EXPECT_EQ(screen().pixel(x, y), 0) << x << "," << y;
}

TEST_F(ScreenDrawing, BoxCornersAreInclusiveInEitherOrderAndFilledBoxesCoverTheirEdges) {
    // The x values are given right to left on purpose; the box must still span 10 to 30 and leave
    // its inside alone.
    console.BoxOutline(30, 20, 10, 40, 9);
    EXPECT_EQ(screen().pixel(10, 20), 9);
    EXPECT_EQ(screen().pixel(30, 40), 9);
    EXPECT_EQ(screen().pixel(9, 20), 0);
    EXPECT_EQ(screen().pixel(31, 40), 0);
    EXPECT_EQ(screen().pixel(20, 30), 0);

    console.FilledBox(150, 75, 450, 150, 4);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{150, 75}, {450, 150}, {300, 100}, {150, 150}})
        EXPECT_EQ(screen().pixel(x, y), 4);
    EXPECT_EQ(screen().pixel(149, 75), 0);
    EXPECT_EQ(screen().pixel(451, 150), 0);
    EXPECT_EQ(screen().pixel(300, 151), 0);
}

TEST_F(ScreenDrawing, ABlankPrintedOverAFrameErasesThatCellsFramePixelsOnly) {
    // Cell 1,1 covers pixels 0 to 7 across and 0 to 13 down, so it holds the corners of both
    // frames, at 5 and at 7.
    DrawFrame();
    console.PlaceCursor(1, 1);
    console.Print(" ", false);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(screen().pixel(x, y), 0) << x << "," << y;
    EXPECT_NE(screen().pixel(8, 5), 0);  // the next cell keeps its frame
    EXPECT_NE(screen().pixel(5, 14), 0);
    EXPECT_EQ(screen().cell(1, 1).ch, ' ');
}

TEST_F(ScreenDrawing, NewBackgroundRecoloursEveryBackgroundPixelAtOnceWhileFrameAndGlyphsStay) {
    console.SetColours(11, 1);
    DrawFrame();
    console.PlaceCursor(2, 32);
    console.Print(" KESTRUN ", true);
    // A copy, not a reference: screen() refers to the live screen, which the next call recolours.
    const Screen before = screen();
    console.SetColours(14, 4);
    int background = 0;
    for (int y = 0; y < Screen::Height; ++y)
        for (int x = 0; x < Screen::Width; ++x) {
            // Stored 0 also covers the blank parts of the title's cells, so these must change
            // colour along with the empty screen.
            if (before.pixel(x, y) == 0) {
                ++background;
                ASSERT_EQ(before.shownPixel(x, y), 1);
                ASSERT_EQ(screen().shownPixel(x, y), 4) << x << "," << y;
            } else {
                ASSERT_EQ(screen().shownPixel(x, y), before.shownPixel(x, y)) << x << "," << y;
            }
        }
    // Shows that the loop had real work to do. Of 224000 pixels the two frames take 3864 and the
    // nine title cells at most 1008, so more than 219000 are background.
    EXPECT_GT(background, 200000);
}

TEST_F(ScreenDrawing, PrintPaintsGlyphsInTheForegroundAndTheRestOfTheCellInTheBackground) {
    console.SetColours(14, 1);
    console.FilledBox(0, 0, 639, 349, 2);  // something to overwrite
    console.PlaceCursor(3, 5);
    console.Print("A", false);
    // Column 5 starts after four cells of 8 pixels, at 32, and row 3 after two cells of 14, at 28.
    const int left = 4 * 8, top = 2 * 14;
    int ink = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool glyph = GlyphPixel('A', x, y);
            ink += glyph;
            ASSERT_EQ(screen().shownPixel(left + x, top + y), glyph ? 14 : 1);
            // The rest of the cell is stored as 0, not as colour 1. This is what lets a later
            // change of background reach it.
            ASSERT_EQ(screen().pixel(left + x, top + y), glyph ? 14 : 0);
        }
    // Without some ink the checks above would also pass for an empty glyph.
    EXPECT_GT(ink, 10);
    EXPECT_EQ(screen().cell(3, 5).ch, 'A');
    EXPECT_EQ(screen().cell(3, 5).fg, 14);
    EXPECT_EQ(screen().cell(3, 5).bg, 1);
    EXPECT_EQ(screen().cursorRow(), 3);
    EXPECT_EQ(screen().cursorColumn(), 6);
}

TEST_F(ScreenDrawing, PrintWrapsPastColumn80EndsLinesAndScrollsAtRow25) {
    console.PlaceCursor(1, 78);
    console.Print("abcde", true);
    // Three characters fit in columns 78 to 80, the other two go to row 2, and the line end then
    // moves the cursor to row 3.
    EXPECT_EQ(screen().rowText(1).substr(77), "abc");
    EXPECT_EQ(screen().rowText(2).substr(0, 3), "de ");
    EXPECT_EQ(screen().cursorRow(), 3);
    EXPECT_EQ(screen().cursorColumn(), 1);

    // A text that ends in column 80 moves down once on its line end.
    console.PlaceCursor(5, 71);
    console.Print("0123456789", true);
    EXPECT_EQ(screen().cursorRow(), 6);
    EXPECT_EQ(screen().cursorColumn(), 1);

    // The line end in row 25 scrolls by one: the new text goes to row 24, de from row 2 to row 1,
    // and the digits from row 5 to row 4.
    console.PlaceCursor(25, 1);
    console.Print("bottom", true);
    EXPECT_EQ(screen().rowText(24).substr(0, 6), "bottom");
    EXPECT_EQ(screen().rowText(25), std::string(80, ' '));
    EXPECT_EQ(screen().rowText(1).substr(0, 2), "de");  // every row moved up one
    EXPECT_EQ(screen().rowText(4).substr(70), "0123456789");
    EXPECT_EQ(screen().cursorRow(), 25);
    for (int x = 0; x < Screen::Width; ++x) ASSERT_EQ(screen().pixel(x, 349), 0);
}

TEST_F(ScreenDrawing, Code7SoundsTheBellInsteadOfAGlyph) {
    console.PlaceCursor(4, 10);
    // The escape is the single code 7, followed by a plain b. The bell takes no column, so b lands
    // right beside a.
    console.Print("a\ab", true);
    EXPECT_EQ(host.bells().size(), 1u);
    EXPECT_EQ(screen().rowText(4).substr(9, 3), "ab ");
}

TEST_F(ScreenDrawing, PrintNumberGivesASignPlaceTheDigitsAndABlank) {
    const std::vector<std::pair<long, std::string>> cases = {
        {68, " 68 "}, {0, " 0 "}, {-5, "-5 "}, {-32768, "-32768 "}, {2147483647, " 2147483647 "}};
    for (const auto& [value, text] : cases) {
        // Also homes the cursor, which puts each number in row 1, where the check reads it.
        console.ClearScreen();
        console.Print("Error number:", false);
        console.PrintNumber(value, false);
        // The label is 13 characters long. One column beyond the number's own text is compared
        // too, so a stray extra character would show.
        EXPECT_EQ(screen().rowText(1).substr(0, 13 + text.size() + 1), "Error number:" + text + " ") << value;
    }
}

// The locator's framed question.
TEST_F(ScreenDrawing, XorBannerComesOutAsLightCyanGlyphsOnARedBar) {
    const std::string text = "GET LHA.EXE (y/n)? ";
    console.SetColours(14, 0);
    console.FilledBox(150, 75, 450, 150, 4);
    console.PlaceCursor(3, 3);
    // Code 219 fills its whole cell, so this lays down a bar in which every pixel is 4. The XOR
    // write that follows needs this known colour under it.
    console.CellStringWrite(std::string(text.size(), '\xDB'), 4, 8, 30);
    // 11 ^ 4 is 15, and the added 128 asks for XOR. Glyph pixels become 4 ^ 15 = 11, and the
    // pixels between them stay 4.
    console.CellStringWrite(text, (11 ^ 4) + 128, 8, 30);

    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        const int left = (29 + i) * 8, top = 7 * 14;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(screen().shownPixel(left + x, top + y), GlyphPixel(ch, x, y) ? 11 : 4)
                    << "cell " << 30 + i << " pixel " << x << "," << y;
        EXPECT_EQ(screen().cell(8, 30 + i).ch, ch);
        // The cell records the colours that result, 11 on 4, not the 15 that was passed in.
        EXPECT_EQ(screen().cell(8, 30 + i).fg, 11);
        EXPECT_EQ(screen().cell(8, 30 + i).bg, 4);
    }
    EXPECT_EQ(screen().rowText(8).substr(29, text.size()), text);
    // The string write has its own row and column and leaves the print cursor where it was.
    EXPECT_EQ(screen().cursorRow(), 3);
    EXPECT_EQ(screen().cursorColumn(), 3);
    // The cells beside the bar keep the red of the box, and the box's
    // surroundings the black background.
    EXPECT_EQ(screen().shownPixel(28 * 8 + 7, 7 * 14), 4);
    // The 19 characters fill columns 30 to 48, so this is the first pixel column to the right of
    // the bar.
    EXPECT_EQ(screen().shownPixel(48 * 8, 7 * 14 + 13), 4);
    EXPECT_EQ(screen().shownPixel(149, 7 * 14), 0);

    // The same XOR write again takes the glyphs off: a plain red bar.
    console.CellStringWrite(text, (11 ^ 4) + 128, 8, 30);
    // XOR undoes itself: 11 ^ 15 is 4 again.
    for (int y = 7 * 14; y < 8 * 14; ++y)
        for (int x = 29 * 8; x < (29 + static_cast<int>(text.size())) * 8; ++x) ASSERT_EQ(screen().shownPixel(x, y), 4);
}

TEST_F(ScreenDrawing, SwitchingToGraphicsClearsOnceAndAskingAgainChangesNothing) {
    // The fixture's console is already in graphics mode, so the first switch needs a console that
    // still shows text.
    ScriptedHost fresh;
    Console text(fresh);
    text.SetColours(7, 1);
    text.Print("in text", true);
    text.GraphicsScreen();
    EXPECT_EQ(text.screen().mode(), Screen::Mode::Graphics);
    EXPECT_EQ(text.screen().rowText(1), std::string(80, ' '));
    // The switch wipes the text but keeps the background that was set before it.
    EXPECT_EQ(text.screen().background(), 1);

    text.Print("kept", false);
    text.BoxOutline(0, 0, 20, 20, 14);
    const Screen before = text.screen();
    text.GraphicsScreen();
    EXPECT_EQ(text.screen().rowText(1), before.rowText(1));
    EXPECT_EQ(text.screen().pixel(0, 20), 14);
    // Four characters were printed from column 1. Another clear would have sent the cursor back
    // there.
    EXPECT_EQ(text.screen().cursorColumn(), 5);
}

TEST_F(ScreenDrawing, ClearScreenFillsWithTheBackgroundAndHomesTheCursor) {
    DrawFrame();
    console.PlaceCursor(10, 10);
    console.Print("text", false);
    console.SetColours(14, 4);
    console.ClearScreen();
    for (int y = 0; y < Screen::Height; y += 7)
        for (int x = 0; x < Screen::Width; x += 3) ASSERT_EQ(screen().shownPixel(x, y), 4);
    EXPECT_EQ(screen().rowText(10), std::string(80, ' '));
    // The blank cells take the background in force at the time of the clear, not the one the text
    // was printed with.
    EXPECT_EQ(screen().cell(10, 10).bg, 4);
    EXPECT_EQ(screen().cursorRow(), 1);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

// Each glyph is 14 bytes, one for each pixel line from the top, with the highest bit at the left:
// the left half block is 0xF0 and the right one 0x0F.
TEST(Font, GlyphsAreInCodePage437Order) {
    for (int y = 0; y < 14; ++y) {
        EXPECT_EQ(FontGlyphs[219][y], 0xFF) << "the full block covers the cell";
        EXPECT_EQ(FontGlyphs[0x20][y], 0) << "the blank";
        EXPECT_EQ(FontGlyphs[0][y], 0);
        EXPECT_EQ(FontGlyphs[255][y], 0);
    }
    // Each code but the blanks draws a glyph of its own.
    std::set<std::vector<std::uint8_t>> seen;
    for (int code = 1; code < 255; ++code) {
        if (code == ' ') continue;
        const std::vector<std::uint8_t> glyph(FontGlyphs[code], FontGlyphs[code] + 14);
        EXPECT_NE(glyph, std::vector<std::uint8_t>(14, 0)) << code;
        // The insertion reports false when an equal glyph is already in the set, which names the
        // later of two codes that look alike.
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
    }
    // Half blocks: 223 the upper half, 220 the lower, 221 the left, 222 the right.
    EXPECT_EQ(FontGlyphs[223][0], 0xFF);
    EXPECT_EQ(FontGlyphs[223][13], 0x00);
    EXPECT_EQ(FontGlyphs[220][0], 0x00);
    EXPECT_EQ(FontGlyphs[220][13], 0xFF);
    EXPECT_EQ(FontGlyphs[221][5], 0xF0);
    EXPECT_EQ(FontGlyphs[222][5], 0x0F);
    // The single vertical line of box drawing runs through the whole cell.
    for (int y = 0; y < 14; ++y) EXPECT_EQ(FontGlyphs[179][y], 0x18);
    // Where the Nordic code page differs: the cent sign's stroke stands
    // out above and below it (no o-slash), the yen sign has two arms and a
    // stem (no O-slash), and 175 is the right guillemet (no currency sign).
    EXPECT_EQ(FontGlyphs[0x9B][2], 0x18);
    EXPECT_EQ(FontGlyphs[0x9B][11], 0x18);
    EXPECT_EQ(FontGlyphs[0x9D][3], 0x66);
    EXPECT_EQ(FontGlyphs[0x9D][11], 0x18);
    EXPECT_EQ(FontGlyphs[0xAF][5], 0xD8);
    EXPECT_EQ(FontGlyphs[0xAF][7], 0x36);
}

}  // namespace
}  // namespace kestrun

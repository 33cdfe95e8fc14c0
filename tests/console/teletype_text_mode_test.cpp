// The teletype that programs write to, and the text screen.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/font.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun {
namespace {

class Teletype : public ::testing::Test {
protected:
    Teletype() { console.GraphicsScreen(); }
    const Screen& screen() const { return console.screen(); }

    ScriptedHost host;
    Console console{host};
};

TEST_F(Teletype, ControlCharactersMoveTheCursor) {
    console.Teletype("one\r\ntwo\rT\nx\by\tz\a");
    EXPECT_EQ(screen().rowText(1).substr(0, 4), "one ");
    EXPECT_EQ(screen().rowText(2).substr(0, 4), "Two ");
    EXPECT_EQ(screen().rowText(3).substr(0, 10), " y      z ");  // LF keeps the column; BS moves back; TAB to column 9
    EXPECT_EQ(host.bells().size(), 1u);
    EXPECT_EQ(screen().cursorRow(), 3);
    EXPECT_EQ(screen().cursorColumn(), 10);
}

TEST_F(Teletype, WrapsAtColumn80AndScrollsAtRow25) {
    console.PlaceCursor(24, 1);
    console.Teletype(std::string(80, 'a') + "\r\n");  // a full row, then its line end: no empty row
    EXPECT_EQ(screen().cursorRow(), 25);
    console.Teletype(std::string(85, 'b'));
    EXPECT_EQ(screen().rowText(23), std::string(80, 'a'));
    EXPECT_EQ(screen().rowText(24), std::string(80, 'b'));
    EXPECT_EQ(screen().rowText(25).substr(0, 6), "bbbbb ");
    EXPECT_EQ(screen().cursorColumn(), 6);
}

TEST_F(Teletype, BackspaceStopsAtColumn1AndTabsReachTheNextStop) {
    console.Teletype("\b\bab\t|\t\t|");
    EXPECT_EQ(screen().rowText(1).substr(0, 26), "ab      |               | ");
}

TEST(TextScreen, CellsShowTheirOwnColoursAndSwitchingBackClears) {
    ScriptedHost host;
    Console console(host);
    console.GraphicsScreen();
    console.SetColours(11, 1);
    console.Print("menu", true);
    console.TextScreen();
    EXPECT_EQ(console.screen().mode(), Screen::Mode::Text);
    EXPECT_EQ(console.screen().rowText(1), std::string(80, ' '));
    console.Print("type exit to exit", true);
    EXPECT_EQ(console.screen().cell(1, 1).fg, 11);
    EXPECT_EQ(console.screen().cell(1, 1).bg, 1);
    // Text cells hold their colours: a later background does not recolour them.
    console.SetColours(7, 0);
    console.Print("x", false);
    EXPECT_EQ(console.screen().shownPixel(0, 0), 1);
    EXPECT_EQ(console.screen().shownPixel(0, 14), 0);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(console.screen().pixel(x, 14 + y), GlyphPixel('x', x, y) ? 7 : 0);
    // A string write takes its background from the attribute.
    console.CellStringWrite("AB", 0x4E, 10, 1);
    EXPECT_EQ(console.screen().cell(10, 2).ch, 'B');
    EXPECT_EQ(console.screen().cell(10, 2).fg, 14);
    EXPECT_EQ(console.screen().cell(10, 2).bg, 4);
    // No pixel drawing in the text mode.
    console.FilledBox(0, 0, 639, 349, 12);
    EXPECT_EQ(console.screen().pixel(600, 300), 1);  // as the switch cleared it, 11 on 1
    console.TextScreen();                            // asking again changes nothing
    EXPECT_EQ(console.screen().rowText(1).substr(0, 4), "type");
    console.GraphicsScreen();
    EXPECT_EQ(console.screen().rowText(1), std::string(80, ' '));
}

}  // namespace
}  // namespace kestrun

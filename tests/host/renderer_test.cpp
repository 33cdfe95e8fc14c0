/*
 * Checks the bytes TerminalRenderer produces to show a Screen on a terminal. Render gives the
 * whole picture on its first call and after that only the cells whose look has changed, so a
 * renderer has to be kept between calls and their order matters. In a terminal that is too small
 * it gives a message instead, until Resize makes room. RenderAsLines gives the rows that hold text
 * as lines ending in CR LF. The tests compare whole outputs, their beginnings, or counts of
 * sequences, across colour depths and charsets.
 */
#include "platform/host/terminal_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screen_drawing.h"

namespace kestrun {
namespace {

using namespace testing_screen;

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The text between cursor moves, one entry per move; other sequences left out.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] != '\x1b') {
            // Text before the first cursor move belongs to no line and is dropped.
            if (!lines.empty()) lines.back() += bytes[i];
            ++i;
            continue;
        }
        // A sequence is skipped up to the next H, J or m. One that ends otherwise, such as the
        // cursor-hiding ESC [?25l, runs on into the following sequence, and if that is a cursor
        // move its H still starts a line. Each ESC must have one of these letters somewhere after
        // it.
        const std::size_t end = bytes.find_first_of("HJm", i);
        if (bytes[end] == 'H') lines.emplace_back();
        i = end + 1;
    }
    return lines;
}

class Renderer : public testing::Test {
protected:
    Renderer() : screen(std::make_unique<Screen>()) {
        GraphicsScreen(*screen, 11, 1);
        PrintAt(*screen, 2, 32, " KESTRUN ", 15, 0);
    }
    std::unique_ptr<Screen> screen;
};

TEST_F(Renderer, PaintsColoursAtEveryDepth) {
    struct Depth {
        ColourDepth depth;
        const char* lightCyanOnBlue;
        const char* white;
    };
    // The screen counts blue as 1 and red as 4, ANSI the other way round, so with sixteen colours
    // background 1 becomes 44 and light cyan, 11, becomes 96. The white sequences have no
    // background part because the blue one is already set.
    for (const Depth& d :
         {Depth{ColourDepth::TrueColour, "\x1b[38;2;85;255;255;48;2;0;0;170m", "\x1b[38;2;255;255;255m"},
          Depth{ColourDepth::Indexed256, "\x1b[38;5;87;48;5;19m", "\x1b[38;5;231m"},
          Depth{ColourDepth::Sixteen, "\x1b[96;44m", "\x1b[97m"}}) {
        TerminalRenderer renderer(d.depth);
        const std::string bytes = renderer.Render(*screen);
        // Position 0 means that the output begins with reset, clear and the move to the first
        // cell. d.white + 1 skips the ESC, so a failure message shows the code as plain text.
        EXPECT_EQ(bytes.find(std::string("\x1b[0m\x1b[2J\x1b[1;1H") + d.lightCyanOnBlue + " "), 0u) << d.white + 1;
        EXPECT_NE(bytes.find(std::string(d.white) + " KESTRUN "), std::string::npos) << d.white + 1;
    }
}

TEST_F(Renderer, ShowsCodePage437AsUtf8AndTheBorderAsBoxCharacters) {
    PrintAt(*screen, 5, 5, "\x82\xB0", 14, 0);
    MenuFrame(*screen);
    TerminalRenderer renderer(ColourDepth::TrueColour);
    const std::string bytes = renderer.Render(*screen);
    EXPECT_NE(bytes.find("\xc3\xa9\xe2\x96\x91"), std::string::npos);  // é░
    EXPECT_EQ(Count(bytes, "\xe2\x95\x94"), 1u);                       // ╔
    EXPECT_EQ(Count(bytes, "\xe2\x95\x9d"), 1u);                       // ╝
    EXPECT_EQ(Count(bytes, "\xe2\x95\x90"), 2u * 78);                  // ═ along top and bottom
    EXPECT_EQ(Count(bytes, "\xe2\x95\x91"), 2u * 23);                  // ║ down both sides
    EXPECT_GT(Count(bytes, "38;2;255;85;85"), 40u);                    // light red dashes
    EXPECT_GT(Count(bytes, "38;2;255;255;85"), 40u);                   // yellow ones
}

// Without UTF-8 the frame comes from the line drawing set, entered and left
// around each run of it, and letters from the charset or as plain ones.
TEST_F(Renderer, DrawsWithTheLineDrawingSetWhereTheTerminalIsNotUtf8) {
    PrintAt(*screen, 5, 5, "\x82\xB0\x01", 14, 0);  // é░☺
    MenuFrame(*screen);
    struct Charset {
        TerminalCharset charset;
        const char* letters;  // é, then ░ from the line drawing set, then ☺
    };
    for (const Charset& c :
         {Charset{TerminalCharset::Latin1, "\xE9\x1b(0a\x1b(B?"}, Charset{TerminalCharset::Ascii, "e\x1b(0a\x1b(B?"}}) {
        TerminalRenderer renderer(ColourDepth::Sixteen, 25, 80, c.charset);
        const std::string bytes = renderer.Render(*screen);
        EXPECT_NE(bytes.find(c.letters), std::string::npos) << c.letters;
        EXPECT_EQ(bytes.find("\xe2"), std::string::npos) << "no UTF-8";
        // In the line drawing set l is a corner and q a horizontal line. Counting these letters
        // works only while nothing else in the output contains a lower-case l or q.
        EXPECT_EQ(Count(bytes, "l"), 1u) << "the corner ╔";
        EXPECT_EQ(Count(bytes, "q"), 2u * 78) << "═ along top and bottom";
        EXPECT_EQ(Count(bytes, "\x1b(0"), Count(bytes, "\x1b(B"));
        // The last switch back must come after the last switch in, or later text would appear as
        // line characters.
        EXPECT_EQ(bytes.rfind("\x1b(0") < bytes.rfind("\x1b(B"), true) << "left at the end";
        const std::string kept = renderer.RenderAsLines(*screen);
        EXPECT_NE(kept.find("\x1b(0l"), std::string::npos);
        EXPECT_EQ(Count(kept, "\x1b(0"), Count(kept, "\x1b(B"));
    }
}

// The last screen for the normal screen: the rows from the first to the
// last that hold text, each whole in its colours, the blank ones between kept.
TEST_F(Renderer, GivesTheRowsThatHoldTextAsLines) {
    PrintAt(*screen, 11, 25, "Error number: 5 ", 14, 4);
    // This character makes row 13 the last one with text: rows 2 to 13 give 12 line ends, with the
    // blank rows 3 to 10 and 12 kept and those outside the range left out.
    PrintAt(*screen, 13, 1, "\x82", 15, 1);
    const std::string kept = TerminalRenderer(ColourDepth::Sixteen).RenderAsLines(*screen);
    EXPECT_EQ(Count(kept, "\r\n"), 12u) << "rows 2 to 13";
    EXPECT_LT(kept.find(" KESTRUN "), kept.find("\r\n")) << "row 2 comes first";
    EXPECT_NE(kept.find("\x1b[93;41mError number: 5 "), std::string::npos) << kept;
    EXPECT_NE(kept.find("\x1b[97;44m\xc3\xa9"), std::string::npos) << kept;
    // The colours are reset before the last line end, so that whatever is printed next does not
    // inherit them.
    EXPECT_EQ(kept.substr(kept.size() - 6), "\x1b[0m\r\n");
}

TEST(TerminalCharsets, AreTakenFromTheCodesetName) {
    const std::pair<const char*, TerminalCharset> names[] = {
        {"UTF-8", TerminalCharset::Utf8},
        {"utf8", TerminalCharset::Utf8},
        {"ISO-8859-1", TerminalCharset::Latin1},
        {"ISO-8859-15", TerminalCharset::Latin1},
        {"ANSI_X3.4-1968", TerminalCharset::Ascii},
        {"KOI8-R", TerminalCharset::Ascii},
        {"", TerminalCharset::Ascii},
    };
    // KOI8-R and the empty name match neither UTF-8 nor Latin-1, so they fall back to Ascii.
    for (const auto& [name, charset] : names) EXPECT_EQ(CharsetOfCodeset(name), charset) << name;
}

TEST_F(Renderer, RewritesOnlyWhatChanged) {
    MenuFrame(*screen);
    TerminalRenderer renderer(ColourDepth::TrueColour);
    const std::string first = renderer.Render(*screen);
    EXPECT_EQ(renderer.Render(*screen), "");
    // Only the foreground is expected below, because the blue background is still in force from
    // the first call; the renderer carries its colours over from one call to the next.
    PrintAt(*screen, 12, 40, "Q", 15, 0);
    const std::string again = renderer.Render(*screen);
    // The cursor hidden while the cell is written, then put back.
    EXPECT_EQ(again, "\x1b[?25l\x1b[12;40H\x1b[38;2;255;255;255mQ\x1b[1;1H\x1b[?25h");
    EXPECT_LT(again.size(), 60u);
    EXPECT_GT(first.size(), 2000u);
}

// A line drawn in one cell can change how its neighbour looks: the joint.
TEST_F(Renderer, RepaintsTheNeighbourThatALineReachesInto) {
    const int left = 9 * 8, top = 4 * 14;                       // the cell at row 5, column 10
    Fill(*screen, left + 4, top - 14, left + 4, top + 27, 14);  // down through three rows
    Fill(*screen, left + 4, top + 6, left + 7, top + 6, 14);
    TerminalRenderer renderer(ColourDepth::TrueColour);
    EXPECT_NE(renderer.Render(*screen).find("\u2502"), std::string::npos);  // │
    // The new pixels, x 80 to 87, all lie in column 11, yet the output starts at column 10, whose
    // picture becomes ├. Changed cells therefore have to be found by their pictures, not by their
    // own pixels.
    Fill(*screen, left + 8, top + 6, left + 15, top + 6, 14);               // only in the next cell
    const std::string bytes = renderer.Render(*screen);
    EXPECT_EQ(bytes, "\x1b[?25l\x1b[5;10H\x1b[38;2;255;255;85m\u251c\u2500\x1b[1;1H\x1b[?25h");  // ├─ alone
}

TEST_F(Renderer, CentresTheScreenInALargerTerminal) {
    TerminalRenderer renderer(ColourDepth::Sixteen, 31, 100);
    const std::string bytes = renderer.Render(*screen);
    // The margins are (31 - 25) / 2 = 3 rows and (100 - 80) / 2 = 10 columns, so the first cell
    // goes to row 4, column 11.
    EXPECT_EQ(bytes.find("\x1b[0m\x1b[2J\x1b[4;11H"), 0u);
    EXPECT_NE(bytes.find("\x1b[5;11H"), std::string::npos);
    EXPECT_EQ(bytes.find("\x1b[30;"), std::string::npos);  // nothing beyond row 25 + 3
    EXPECT_NE(bytes.find("\x1b[97m KESTRUN "), std::string::npos);
}

TEST_F(Renderer, ATerminalTooSmallGetsAMessageUntilItGrows) {
    TerminalRenderer renderer(ColourDepth::TrueColour, 24, 80);
    const std::vector<std::string> message = Lines(renderer.Render(*screen));
    std::string words;
    // Joining the lines with spaces rebuilds the sentence wherever it was wrapped.
    for (const std::string& line : message) words += line + " ";
    EXPECT_EQ(words,
              "KESTRUN needs a terminal of at least 80 columns and 25 lines; this one has 80 columns "
              "and 24 lines. Please make it larger. ");
    EXPECT_EQ(renderer.Render(*screen), "");

    renderer.Resize(10, 20);
    const std::vector<std::string> narrow = Lines(renderer.Render(*screen));
    EXPECT_LE(narrow.size(), 10u);
    for (const std::string& line : narrow) EXPECT_LE(line.size(), 20u) << line;
    // The Screen itself has not changed, but the message took its place on the terminal, so its
    // text must be written again.
    renderer.Resize(25, 80);
    EXPECT_NE(renderer.Render(*screen).find(" KESTRUN "), std::string::npos);
}

TEST(RendererText, ShowsTheCursorWhereItStands) {
    auto screen = std::make_unique<Screen>();
    screen->setMode(Screen::Mode::Text);
    screen->clear(7, 0);
    screen->setCell(3, 1, {'C', 7, 0});
    screen->setCursor(3, 2);
    TerminalRenderer renderer(ColourDepth::Sixteen);
    EXPECT_TRUE(renderer.Render(*screen).ends_with("\x1b[3;2H\x1b[?25h"));
    screen->setCursor(7, 9);
    // With no cell to write, a moved cursor costs one move and is neither hidden nor shown again.
    EXPECT_EQ(renderer.Render(*screen), "\x1b[7;9H");
    renderer.Resize(20, 80);
    EXPECT_NE(renderer.Render(*screen).find("\x1b[?25l"), std::string::npos);  // none on the message
}

}  // namespace
}  // namespace kestrun

// Prompted and whole-line input: what typed lines give, and the editor.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/prompted_value.h"
#include "tests/support/platform/scripted_host.h"

namespace kestrun {
namespace {

// Calls the parser directly, with no console or host, so a wrong value here lies in the parsing
// rules and not in the editor or the echo.
TEST(PromptedValue, TypedLinesGiveTheirValuesOrRedoFromStart) {
    struct Case {
        std::string typed;
        // An empty string is a value of its own: a blank line gives "" and must not ask again, so
        // the two outcomes may not be merged.
        std::optional<std::string> value;  // nothing: "Redo from start"
    };
    // A comma outside quotes refuses the whole line, even as its last character. Inside quotes,
    // commas and outer blanks belong to the value. After the closing quote only blanks may follow,
    // so "quoted" with three blanks passes while "a" b does not. A quote never closed runs to the
    // end of the line and keeps its trailing blanks.
    const std::vector<Case> cases = {
        {"", ""},
        {"docs", "docs"},
        {"   docs", "docs"},
        {"\t \tdocs", "docs"},
        {"docs   ", "docs"},
        {"my docs  x ", "my docs  x"},
        {"docs\t", "docs\t"},  // only blanks are cut at the end
        {"   ", ""},
        {"a,b", std::nullopt},
        {",", std::nullopt},
        {"docs,", std::nullopt},
        {"\"a,b\"", "a,b"},
        {"\"  spaced  \"", "  spaced  "},
        {"  \"quoted\"", "quoted"},
        {"\"quoted\"   ", "quoted"},
        {"\"open to the end  ", "open to the end  "},
        {"\"\"", ""},
        {"\"a\"b", std::nullopt},
        {"\"a\",b", std::nullopt},
        {"\"a\" b", std::nullopt},
        {"a\"b\"", "a\"b\""},  // a quote inside an unquoted value stays
        {"c:\\dos\\*.txt", "c:\\dos\\*.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(PromptedValue(c.typed), c.value) << "typed [" << c.typed << "]";
}

class LineInput : public ::testing::Test {
protected:
    LineInput() {
        console.GraphicsScreen();
        console.SetColours(14, 1);
    }
    const Screen& screen() const { return console.screen(); }

    // Declared before the console, which is built on a reference to it; members are constructed in
    // this order and destroyed in reverse.
    ScriptedHost host;
    Console console{host};
};

TEST_F(LineInput, PromptedInputEchoesAfterTheQuestionMarkAndEndsTheLine) {
    // Keys are queued before the call, since the input reads them until it meets the \r.
    host.AddKeys("  hello world  \r");
    console.PlaceCursor(12, 10);
    EXPECT_EQ(console.PromptedLineInput(), "hello world");
    // Column 10 is index 9. The prompt takes 2 cells and the typed text 15, outer blanks included,
    // which leaves 3 untouched: the echo shows what was typed, not the trimmed value.
    EXPECT_EQ(screen().rowText(12).substr(9, 20), "?   hello world     ");
    EXPECT_EQ(screen().cursorRow(), 13);
    EXPECT_EQ(screen().cursorColumn(), 1);
    // Prompt in columns 10 and 11, two typed blanks, then the h in column 14.
    EXPECT_EQ(screen().cell(12, 14).fg, 14);
}

// Each refused try uses two rows, its echo and the message: rows 5 to 8 for two refusals, row 9
// for the good line, so the cursor ends in row 10.
TEST_F(LineInput, ACommaAsksAgainBelowAfterRedoFromStart) {
    host.AddKeys("a,b\r\"x\"y\rgood\r");
    console.PlaceCursor(5, 1);
    EXPECT_EQ(console.PromptedLineInput(), "good");
    EXPECT_EQ(screen().rowText(5).substr(0, 6), "? a,b ");
    EXPECT_EQ(screen().rowText(6).substr(0, 16), "Redo from start ");
    EXPECT_EQ(screen().rowText(7).substr(0, 8), "? \"x\"y  ");
    EXPECT_EQ(screen().rowText(8).substr(0, 16), "Redo from start ");
    EXPECT_EQ(screen().rowText(9).substr(0, 7), "? good ");
    EXPECT_EQ(screen().cursorRow(), 10);
}

TEST_F(LineInput, WholeLineInputKeepsTheLineAsTypedWithoutAPrompt) {
    host.AddKeys("  a, \"b\" \r");
    console.PlaceCursor(12, 12);
    EXPECT_EQ(console.WholeLineInput(), "  a, \"b\" ");
    // The typed text starts in the cursor's own column, where a prompt would otherwise stand.
    EXPECT_EQ(screen().rowText(12).substr(11, 9), "  a, \"b\" ");
    EXPECT_EQ(screen().cell(12, 10).ch, ' ');  // no "? "
}

// Keys of the editor and the line they leave.
TEST_F(LineInput, EditingKeys) {
    using K = KeyName;
    struct Case {
        const char* what;
        std::vector<Key> keys;  // Enter follows
        std::string line;
    };
    const auto chars = [](std::string_view text) {
        std::vector<Key> keys;
        // The cast keeps codes above 127 from turning negative where char is signed.
        for (const char c : text) keys.push_back(Key::Char(static_cast<unsigned char>(c)));
        return keys;
    };
    const auto join = [](const std::vector<std::vector<Key>>& parts) {
        std::vector<Key> all;
        for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    const auto named = [](K name, int times = 1) { return std::vector<Key>(times, Key::Named(name)); };
    // In the row case, Up goes from offset 85 to 5, U overwrites there and leaves the cursor at 6;
    // Down would reach 86, past the 85 characters, so it stops at the end and D is appended. In
    // the last case 45 characters are dropped, yet Enter still ends the line.
    const std::vector<Case> cases = {
        {"backspace", join({chars("abcd"), named(K::Backspace, 2)}), "ab"},
        {"backspace at the start", join({named(K::Backspace), chars("x")}), "x"},
        {"left and overwrite", join({chars("abcd"), named(K::Left, 2), chars("X")}), "abXd"},
        {"insert", join({chars("abcd"), named(K::Left, 2), named(K::Insert), chars("XY")}), "abXYcd"},
        {"insert twice is overwrite", join({chars("abc"), named(K::Home), named(K::Insert, 2), chars("Z")}), "Zbc"},
        {"delete", join({chars("abcd"), named(K::Home), named(K::Delete), named(K::Right), named(K::Delete)}), "bd"},
        {"delete at the end", join({chars("ab"), named(K::Delete)}), "ab"},
        {"home and end", join({chars("bc"), named(K::Home), named(K::Insert), chars("a"), named(K::End), chars("d")}),
         "abcd"},
        {"right stops at the end", join({chars("ab"), named(K::Right, 3), chars("c")}), "abc"},
        {"escape erases", join({chars("wrong"), named(K::Escape), chars("right")}), "right"},
        {"up and down move a row",
         join({chars(std::string(85, 'a')), named(K::Up), chars("U"), named(K::Down), chars("D")}),
         std::string(5, 'a') + "U" + std::string(79, 'a') + "D"},
        {"tab is kept", join({chars("a"), named(K::Tab), chars("b")}), "a\tb"},
        {"other keys do nothing", join({chars("a"), named(K::F1), named(K::F12), chars("b")}), "ab"},
        {"at most 255 characters", chars(std::string(300, 'x')), std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        // A new host and console for each case, so no insert state, cursor position or unread key
        // passes to the next.
        ScriptedHost h;
        for (const Key& key : c.keys) h.AddKey(key);
        h.AddNamed(K::Enter);
        Console con(h);
        con.GraphicsScreen();
        EXPECT_EQ(con.WholeLineInput(), c.line) << c.what;
    }
}

TEST_F(LineInput, TheEchoFollowsTheEditsAndBlanksWhatALongerLineLeft) {
    host.AddKeys("abcdef\b\b\bX\r");
    console.PlaceCursor(3, 1);
    EXPECT_EQ(console.WholeLineInput(), "abcX");
    // Columns 5 and 6 held e and f before the backspaces.
    EXPECT_EQ(screen().rowText(3).substr(0, 8), "abcX    ");
}

// Prompt and text make 102 cells: 80 in the first row, 22 in the next. The run-on scrolls once and
// the Enter once more, so the rows end up as 23 and 24.
TEST_F(LineInput, ALongLineRunsOnBelowAndScrollsAtTheBottom) {
    host.AddKeys(std::string(100, 'y') + "\r");
    console.PlaceCursor(25, 1);
    EXPECT_EQ(console.PromptedLineInput(), std::string(100, 'y'));
    EXPECT_EQ(screen().rowText(23), "? " + std::string(78, 'y'));
    EXPECT_EQ(screen().rowText(24).substr(0, 23), std::string(22, 'y') + " ");
    EXPECT_EQ(screen().cursorRow(), 25);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

// Prompt and 78 characters fill the row exactly. The wrap and the Enter must count as one move, or
// the cursor would land in row 6.
TEST_F(LineInput, ALineEndingInColumn80MovesDownOnce) {
    host.AddKeys(std::string(78, 'z') + "\r");
    console.PlaceCursor(4, 1);
    console.PromptedLineInput();
    EXPECT_EQ(screen().cursorRow(), 5);
    EXPECT_EQ(screen().cursorColumn(), 1);
}

}  // namespace
}  // namespace kestrun

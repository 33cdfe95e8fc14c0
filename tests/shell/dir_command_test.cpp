/*
 * Runs DIR against files made on the host and checks its listing line by line. Most tests send the
 * listing to a file on drive D and split it, which keeps the file out of the listing of drive C.
 * The paging test leaves it on the console instead, because a pause happens only there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell_fixture.h"

namespace kestrun::testing {
namespace {

// Cuts at CR LF pairs only; text after the last pair is dropped, so a line without its full DOS
// ending shows up as a missing one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

class DirTest : public ShellTest {
protected:
    std::vector<std::string> Dir(const std::string& command) {
        shell_.RunCommand(command + " > d:\\listing.txt");
        return Lines(Read(root_ / "d" / "listing.txt"));
    }
};

TEST_F(DirTest, PlainListingHasHeaderEntriesAndFooter) {
    Write("c/work/README.TXT", "12345");
    Write("c/work/notes.of.today.txt", std::string(1234, 'n'));
    std::filesystem::create_directories(root_ / "c" / "work" / "SRC");
    const std::vector<std::string> lines = Dir("dir c:\\work");
    // Five header lines, "." and "..", three entries and two footer lines make 12.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], " Volume in drive C has no label");
    EXPECT_EQ(lines[2].substr(0, 25), " Volume Serial Number is ");
    EXPECT_EQ(lines[3], " Directory of C:\\work");
    EXPECT_EQ(lines[5].substr(0, 26), ".               <DIR>     ");
    EXPECT_EQ(lines[6].substr(0, 26), "..              <DIR>     ");
    // A name that does not fit 8.3 is shown whole, while README.TXT below is split into name and
    // extension columns.
    EXPECT_EQ(lines[7].substr(0, 32), "notes.of.today.txt         1,234");
    EXPECT_EQ(lines[8].substr(0, 26), "README   TXT             5");
    EXPECT_EQ(lines[9].substr(0, 26), "SRC             <DIR>     ");
    // 5 + 1,234 bytes; the directory count below takes in "." and ".." beside SRC.
    EXPECT_EQ(lines[10].substr(0, 40), "         2 file(s)          1,239 bytes");
    EXPECT_EQ(lines[11].substr(0, 19), "         3 dir(s)  ");
    EXPECT_NE(lines[11].find(" bytes free"), std::string::npos);
}

TEST_F(DirTest, WideSortedByExtension) {
    for (const char* name : {"b.zip", "a.txt", "c.bat", "d", "e.TXT", "f.com"}) Write(std::string("c/") + name, "x");
    std::filesystem::create_directories(root_ / "c" / "DOS");
    const std::vector<std::string> lines = Dir("dir/w/oe");
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[3], " Directory of C:\\");
    // Names without an extension come first, then bat, com, txt and zip, with "TXT" and "txt"
    // ranked as equal. Five names fill a row, so the seven entries take two.
    EXPECT_EQ(lines[5], "d               [DOS]           c.bat           f.com           a.txt");
    EXPECT_EQ(lines[6], "e.TXT           b.zip");
    EXPECT_EQ(lines[7].substr(0, 40), "         6 file(s)              6 bytes");
}

TEST_F(DirTest, SortOrdersAndBareNames) {
    Write("c/big.dat", std::string(300, 'x'));
    Write("c/small.txt", "x");
    Write("c/middle.log", std::string(20, 'x'));
    EXPECT_EQ(Dir("dir /b /os"), (std::vector<std::string>{"small.txt", "middle.log", "big.dat"}));
    // Descending by name happens to give the same order as ascending by size (1, 20 and 300
    // bytes).
    EXPECT_EQ(Dir("dir /b /o-n"), (std::vector<std::string>{"small.txt", "middle.log", "big.dat"}));
    EXPECT_EQ(Dir("dir *.t?t /b"), (std::vector<std::string>{"small.txt"}));
}

TEST_F(DirTest, PauseWaitsForAKeyAfterEachScreenful) {
    // Even numbers get ".a" and odd ones ".b", 65 of each, so sorting by extension must bring
    // f1002 next to f1000. At five a row this makes 26 rows, enough for one pause but not two.
    for (int i = 0; i < 130; ++i) Write("c/f" + std::to_string(1000 + i) + (i % 2 ? ".b" : ".a"), "");
    host_.AddKeys(" ");
    // Starting from an empty screen keeps the header in view when the first pause comes.
    console_.ClearScreen();
    shell_.RunCommand("dir/w/p/oe");
    ASSERT_EQ(Waits().size(), 1u);
    const std::string first = Waits()[0];
    EXPECT_NE(first.find("Press any key to continue . . ."), std::string::npos) << first;
    EXPECT_NE(first.find(" Directory of C:\\"), std::string::npos) << first;
    EXPECT_NE(first.find("f1000.a         f1002.a"), std::string::npos) << first;  // ".a" before ".b"
    EXPECT_NE(ScreenText().find("(continuing C:\\)"), std::string::npos);
    EXPECT_NE(ScreenText().find("f1127.b         f1129.b"), std::string::npos) << ScreenText();
    EXPECT_NE(ScreenText().find("130 file(s)"), std::string::npos);
}

TEST_F(DirTest, PauseNeverWaitsWhenTheListingGoesToAFile) {
    for (int i = 0; i < 60; ++i) Write("c/f" + std::to_string(i) + ".txt", "");
    // Sixty files plus five header and two footer lines; a root directory has no "." or "..".
    EXPECT_EQ(Dir("dir /p").size(), 67u);
    EXPECT_TRUE(Waits().empty());
}

TEST_F(DirTest, NothingToListSaysFileNotFound) {
    EXPECT_NE(Run("dir *.none").find("File not found"), std::string::npos);
    EXPECT_NE(Run("dir c:\\nowhere\\*.*").find("File not found"), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing

/*
 * Plays whole runs of the program from scripted keys and checks what stood on the screen at each
 * key wait, how the run ended and where it found the archiver. A test maps drives in a DriveTree,
 * sets the keys and start directory in RunOptions and passes both to RunKestrunScript. The
 * RunResult it gets back holds the screens in the order of the key waits, so a screen's index
 * tells how many keys were read before it. Cells are checked through TextAt and cell(), borders
 * through shownPixel().
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/console/snapshots.h"

#include "tests/support/kestrun_run.h"
#include "tests/support/platform/png_reader.h"

namespace kestrun::testing {
namespace {

// One stretch of text in one colour. Rows and columns count from 1, on a screen of 25 by 80. There
// is no background field because ExpectText wants 1 under every cell.
struct Expected {
    int row;
    int column;
    int fg;
    const char* text;
};

// Every text of the menu as it must stand after painting, overlaps resolved.
const Expected MenuCells[] = {
    {2, 32, 15, " KESTRUN "},
    {3, 28, 15, " SELECT ACTIVITY "},
    {8, 15, 14, " (a) "},
    {9, 15, 14, " (u) "},
    {10, 15, 14, " (m) "},
    {11, 15, 14, " (f) "},
    {12, 15, 14, " (d) "},
    {13, 15, 14, " (e) "},
    {14, 15, 14, " (p) "},
    {15, 15, 14, " (l) "},
    {16, 15, 14, " (s) "},
    {17, 15, 14, " (g) "},
    {8, 40, 14, " (b) "},
    {9, 40, 14, " (i) "},
    {10, 40, 14, " (x) "},
    {11, 40, 14, " (h) "},
    {12, 40, 14, " (*) "},
    {13, 40, 14, " (t) "},
    {14, 40, 14, " (n) "},
    {15, 40, 14, " (+) "},
    {16, 40, 14, " (q) "},
    {16, 45, 11, "quit"},
    {8, 20, 11, "add "},
    {9, 20, 11, "update"},
    {10, 20, 11, "move"},
    {11, 20, 11, "freshen"},
    {12, 20, 11, "delete"},
    {13, 20, 11, "extract"},
    {14, 20, 11, "print FILE"},
    {15, 20, 11, "list"},
    {16, 20, 11, "self extract"},
    {17, 20, 11, "get directory"},
    {8, 45, 11, "backup disk"},
    {9, 45, 11, "extract single file"},
    {10, 45, 11, "eXtract with pathnames"},
    {11, 45, 11, "hardcopy archive file list"},
    {12, 45, 11, "Dos Shell            "},
    {13, 45, 11, "total memory"},
    {14, 45, 11, "notes & instructions"},
    {15, 45, 13, "get LHA.EXE"},
    {20, 25, 11, "current dir: "},
    // Row 23: " press " from 25, " (key)  " from its last cell, " for choice" from the last two.
    {23, 25, 15, " press"},
    {23, 31, 14, " (key)"},
    {23, 37, 15, " for choice"},
};

// Compares the characters first and then the colours of each cell, so a text in the right place
// with one wrong cell is reported by that cell's own row and column.
void ExpectText(const Screen& screen, const Expected& text) {
    const std::string shown = TextAt(screen, text.row, text.column, static_cast<int>(std::string(text.text).size()));
    EXPECT_EQ(shown, text.text) << "row " << text.row << " column " << text.column;
    for (int i = 0; text.text[i] != '\0'; ++i) {
        const Screen::Cell& cell = screen.cell(text.row, text.column + i);
        EXPECT_EQ(cell.fg, text.fg) << "row " << text.row << " column " << text.column + i;
        EXPECT_EQ(cell.bg, 1) << "row " << text.row << " column " << text.column + i;
    }
}

// The colour a box outline's pattern 0xCCCC over solid yellow leaves at step i.
int DashColour(int i) { return (i % 4) < 2 ? 12 : 14; }

TEST(MainMenu, IsPaintedCellForCellAndColourForColour) {
    DriveTree tree;
    tree.Map('C', "c");
    tree.Map('D', "d");
    RunOptions options;
    options.startDirectory = "c/Work";
    std::filesystem::create_directories(tree.root() / "c/Work");
    options.keys = Keys("q");
    const RunResult run = RunKestrunScript(tree, options);

    // The only key is q, so the menu is the only screen. The assertion has to come before front(),
    // which needs at least one element.
    ASSERT_EQ(run.screens.size(), 1u);
    const Screen& menu = run.screens.front();
    EXPECT_EQ(menu.mode(), Screen::Mode::Graphics);
    EXPECT_EQ(menu.background(), 1);
    for (const Expected& text : MenuCells) ExpectText(menu, text);
    // "current dir: " takes 13 cells from column 25, so the directory begins at 25 + 13 = 38.
    ExpectText(menu, {20, 38, 15, "C:\\Work"});
    // The row of the press line reads as one sentence.
    EXPECT_EQ(TextAt(menu, 23, 25, 23), " press (key) for choice");
    // Nothing else is written: rows 4-7 stay blank.
    for (int row : {4, 5, 6, 7, 18, 19, 21, 22, 24, 25}) EXPECT_EQ(menu.rowText(row), std::string(80, ' ')) << row;
}

TEST(MainMenu, DrawsTwoDashedBordersWithOneBackgroundPixelBetween) {
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    options.keys = Keys("q");
    const RunResult run = RunKestrunScript(tree, options);
    const Screen& menu = run.screens.front();

    // Each box starts the dash pattern afresh at its own left corner. On the outer line x = 5 and
    // 6 give 12, 7 and 8 give 14, and 9 gives 12 again, while the inner line has 12 at x = 7.
    for (int x = 5; x <= 635; ++x) EXPECT_EQ(menu.shownPixel(x, 5), DashColour(x - 5)) << "outer top " << x;
    for (int x = 7; x <= 633; ++x) EXPECT_EQ(menu.shownPixel(x, 6), 1) << "gap " << x;
    for (int x = 7; x <= 633; ++x) EXPECT_EQ(menu.shownPixel(x, 7), DashColour(x - 7)) << "inner top " << x;
    // The sides are only told apart from the background, at the top, middle and bottom, so these
    // checks don't pin the phase of their dashes.
    for (int y : {5, 100, 345}) EXPECT_NE(menu.shownPixel(5, y), 1) << "outer left " << y;
    for (int y : {8, 100, 342}) EXPECT_EQ(menu.shownPixel(6, y), 1) << "gap left " << y;
    EXPECT_EQ(menu.shownPixel(4, 4), 1);
    EXPECT_EQ(menu.shownPixel(636, 346), 1);
}

// Started in a directory of 400 characters, the menu shows the end of it
// inside the frame: the snapshot's border is that of a short directory's
// menu pixel for pixel, and nothing wrapped to row 25 or scrolled.
TEST(MainMenu, ALongCurrentDirectoryStaysInsideTheFrame) {
    // The path is split in two because common host file systems refuse a single name of more than
    // 255 bytes.
    const std::string outer(200, 'a'), inner(196, 'b');  // with C:\ and a separator: 400
    RunOptions options;
    options.keys = Keys("q");
    DriveTree shortTree, longTree;
    shortTree.Map('C', "c");
    longTree.Map('C', "c");
    std::filesystem::create_directories(longTree.root() / "c" / outer / inner);
    options.startDirectory = "c/" + outer + "/" + inner;
    const RunResult longRun = RunKestrunScript(longTree, options);
    // The same options serve both runs with only the start directory changed, so a difference
    // between the pictures can come from nothing but the directory.
    options.startDirectory = "c";
    const RunResult shortRun = RunKestrunScript(shortTree, options);
    ASSERT_EQ(longRun.currentDirectory.size(), 400u);

    const auto folder = std::filesystem::path(KESTRUN_BINARY_DIR) / "snapshots";
    std::filesystem::create_directories(folder);
    PngImage shown, reference;
    ASSERT_EQ(WriteScreenPng(longRun.screens.front(), folder / "menu-long-directory.png"), "");
    ASSERT_EQ(WriteScreenPng(shortRun.screens.front(), folder / "menu-short-directory.png"), "");
    ASSERT_EQ(ReadPng(folder / "menu-long-directory.png", shown), "");
    ASSERT_EQ(ReadPng(folder / "menu-short-directory.png", reference), "");
    int differing = 0;
    // A character cell is 8 by 14 pixels on the 640 by 350 screen. Column 80 therefore starts at
    // 79 * 8 = 632 and row 25 at 24 * 14 = 336, and only the outermost ring of cells is compared,
    // since the directory text itself must differ.
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < 8 || x >= 632 || y < 14 || y >= 336) differing += shown.at(x, y) != reference.at(x, y);
    EXPECT_EQ(differing, 0) << "the cells of rows 1 and 25 and columns 1 and 80";

    const Screen& menu = longRun.screens.front();
    EXPECT_EQ(TextAt(menu, 2, 32, 9), " KESTRUN ") << "nothing scrolled";
    // Columns 38 to 79 leave room for 42 characters: three dots and the last 39 of the path.
    // Column 80 belongs to the border.
    EXPECT_EQ(TextAt(menu, 20, 38, 42), "..." + inner.substr(inner.size() - 39));
    EXPECT_EQ(menu.rowText(25), std::string(80, ' '));
    EXPECT_EQ(menu.rowText(21), std::string(80, ' '));
}

TEST(MainMenu, ActsOnUpperCaseKeysLikeLowerCase) {
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    options.keys = Keys("N ") + Keys("Q") + Keys("q");
    const RunResult run = RunKestrunScript(tree, options);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.keyWaits, 3);  // menu, notes, menu; the last q is never read
    EXPECT_EQ(TextAt(run.screens[1], 23, 30, 23), "HIT ANY KEY TO CONTINUE");
}

TEST(MainMenu, IgnoresKeysOutsideTheTableWithoutRepaintingOrSound) {
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    // Seven keys without a meaning come before q, which makes eight waits. An unchanged version()
    // across all of them is the evidence that nothing was painted in between.
    options.keys = Keys("1\r\x1b ") + Named(KeyName::Up) + Named(KeyName::F1) + Keys("z") + Keys("q");
    const RunResult run = RunKestrunScript(tree, options);
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(run.screens.size(), 8u);
    for (const Screen& screen : run.screens) EXPECT_EQ(screen.version(), run.screens.front().version());
    EXPECT_TRUE(run.bells.empty());
    EXPECT_TRUE(run.tones.empty());
    EXPECT_TRUE(run.commands.empty());
}

TEST(MainMenu, QuitEndsAtOnceWithExitCodeZero) {
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    // The n after q must stay unread. Had the menu gone on, it would have opened the notes and
    // raised keyWaits above 1.
    options.keys = Keys("q") + Keys("n");
    const RunResult run = RunKestrunScript(tree, options);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.keyWaits, 1);
    EXPECT_TRUE(run.endReport.empty());
}

// A start directory and the location expected from it. The directory is expected in lower case,
// without drive or leading backslash, so a drive's root gives an empty one.
struct StartCase {
    const char* startDirectory;  // under the tree root; c is drive C, d drive D
    bool lhaExe;
    const char* drive;
    const char* dir;
};

TEST(StartUp, RecordsTheArchiverLocationOnlyWhenLhaExeIsInTheStartDirectory) {
    const StartCase cases[] = {
        {"c/UTIL/LHA", true, "C", "util\\lha"},           {"d", true, "D", ""},
        {"c/Tools-2.13_X", true, "C", "tools-2.13_x"},    {"c/UTIL/LHA", false, "", ""},
        {"c/Caf\xC3\xA9/LHA", true, "C", "caf\x82\\lha"},  // the host's é as the DOS's 82h
    };
    // Each case gets its own DriveTree, so that an LHA.EXE from one case can't be found by the
    // next.
    for (const StartCase& c : cases) {
        DriveTree tree;
        tree.Map('C', "c");
        tree.Map('D', "d");
        std::filesystem::create_directories(tree.root() / c.startDirectory);
        RunOptions options;
        options.startDirectory = c.startDirectory;
        options.lhaExe = c.lhaExe;
        options.keys = Keys("q");
        const RunResult run = RunKestrunScript(tree, options);
        EXPECT_EQ(run.location.ArchiverDrive, c.drive) << c.startDirectory;
        EXPECT_EQ(run.location.ArchiverDir, c.dir) << c.startDirectory;
        EXPECT_TRUE(run.ended);
    }
}

TEST(StartUp, FindsLhaExeWhateverTheCaseOfItsName) {
    DriveTree tree;
    tree.Map('C', "c");
    // The test writes the file itself, in lower case, because the spelling on the host is what
    // matters here.
    tree.WriteFile("c/bin/lha.exe", "MZ");
    RunOptions options;
    options.startDirectory = "c/bin";
    options.keys = Keys("q");
    const RunResult run = RunKestrunScript(tree, options);
    EXPECT_EQ(run.location.ArchiverDrive, "C");
    EXPECT_EQ(run.location.ArchiverDir, "bin");
}

}  // namespace
}  // namespace kestrun::testing

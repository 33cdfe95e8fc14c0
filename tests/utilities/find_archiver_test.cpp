/*
 * Plays scripted keys against the whole program and checks how its + function settles where
 * LHA.EXE lies. A LocatorSetup maps C: and D:, picks the start directory and carries the keys;
 * RunKestrunScript plays them and returns a RunResult with the screens, bells, tones and final
 * location that the assertions read. Files a case needs must be in the tree before that call. The
 * BannerText case goes through RunRoutine instead, as it drives the machine directly and compares
 * pixels with an ordinary print.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/snapshots.h"
#include "tests/support/kestrun_run.h"
#include "tests/support/platform/png_reader.h"

namespace kestrun::testing {
namespace {

// The trailing blank belongs to the text: 19 characters, which fill columns 30 to 48 of row 8 and
// must be matched whole.
const char Question[] = "GET LHA.EXE (y/n)? ";

// start is a path below the tree's root, not a DOS path, so "d" means the root directory of D:.
// With lhaExe false no archiver location is set when the run begins.
struct LocatorSetup {
    DriveTree tree;
    RunOptions options;
    LocatorSetup(KeyScript keys, bool lhaExe, const std::string& start = "c/UTIL/LHA") {
        tree.Map('C', "c");
        tree.Map('D', "d");
        std::filesystem::create_directories(tree.root() / "c/UTIL/LHA");
        std::filesystem::create_directories(tree.root() / "d/Tools/Arc");
        options.startDirectory = start;
        options.lhaExe = lhaExe;
        options.keys = std::move(keys);
    }
};

// A matching screen adds 1, so a question asked again after a wrong key counts again.
int CountQuestions(const RunResult& run) {
    int questions = 0;
    for (const Screen& screen : run.screens) questions += TextAt(screen, 8, 30, 19) == Question;
    return questions;
}

// Pixels of one cell as the eye sees them.
std::vector<int> CellPixels(const Screen& screen, int row, int column) {
    // Row and column count from 1: row 8, column 30 starts at pixel (232, 98), which is 29 * 8 and
    // 7 * 14. The result runs line by line from the top left, so two cells can be compared as
    // plain vectors.
    std::vector<int> pixels;
    for (int y = 0; y < Screen::CellHeight; ++y)
        for (int x = 0; x < Screen::CellWidth; ++x)
            pixels.push_back(screen.shownPixel((column - 1) * 8 + x, (row - 1) * 14 + y));
    return pixels;
}

TEST(FindArchiver, QuestionBoxAndBannerStandAtTheirPixelsInTheirColours) {
    LocatorSetup setup(Keys("+n") + Keys("q"), false);
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    const Screen* box = FirstScreenWith(run, Question);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->background(), 0);

    // The border: 0xCCCC in light red over solid yellow, from the top-left corner on.
    for (int x = 149; x <= 451; ++x) EXPECT_EQ(box->shownPixel(x, 74), (x - 149) % 4 < 2 ? 12 : 14) << x;
    for (int y : {74, 100, 151}) EXPECT_NE(box->shownPixel(149, y), 0) << y;
    EXPECT_EQ(box->shownPixel(148, 100), 0);
    EXPECT_EQ(box->shownPixel(452, 100), 0);
    // Red inside, edges included.
    for (const auto& [x, y] : {std::pair{150, 75}, {450, 150}, {300, 80}, {160, 140}})
        EXPECT_EQ(box->shownPixel(x, y), 4) << x << "," << y;

    // The banner: row 8, columns 30-48, light cyan glyphs on red and nothing else.
    for (int column = 30; column <= 48; ++column) {
        const std::vector<int> pixels = CellPixels(*box, 8, column);
        int cyan = 0;
        for (int p : pixels) {
            EXPECT_TRUE(p == 11 || p == 4) << "column " << column << " colour " << p;
            cyan += p == 11;
        }
        // Column 30 maps to Question[0], the G. Blanks fall on columns 33, 41 and 48 and must hold
        // no cyan, while a printed character must show some, so a missing letter fails.
        const bool blank = Question[column - 30] == ' ';
        EXPECT_EQ(cyan == 0, blank) << "column " << column;
    }
    // Cells just outside the banner are the box's red.
    for (int p : CellPixels(*box, 8, 29)) EXPECT_EQ(p, 4);
    for (int p : CellPixels(*box, 8, 49)) EXPECT_EQ(p, 4);
}

TEST(FindArchiver, SnapshotOfTheQuestionShowsTheBoxInItsColours) {
    LocatorSetup setup(Keys("+n") + Keys("q"), false);
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    const Screen* box = FirstScreenWith(run, Question);
    ASSERT_NE(box, nullptr);
    // Kept in the build directory, to be looked at.
    const auto file = std::filesystem::path(KESTRUN_BINARY_DIR) / "snapshots" / "locator-question.png";
    std::filesystem::create_directories(file.parent_path());
    // An empty string means success here and in ReadPng; otherwise the returned text appears in
    // the failure message.
    ASSERT_EQ(WriteScreenPng(*box, file), "");
    PngImage image;
    ASSERT_EQ(ReadPng(file, image), "");
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 350);
    const auto& palette = Screen::Palette();
    EXPECT_EQ(image.at(10, 10), palette[0]);    // black outside
    EXPECT_EQ(image.at(149, 74), palette[12]);  // the dashes begin light red
    EXPECT_EQ(image.at(151, 74), palette[14]);  // then yellow
    EXPECT_EQ(image.at(200, 140), palette[4]);  // red inside
    int cyan = 0;
    // These are the pixels of text row 8, columns 30 to 48: 19 cells of 8 by 14, or 2128 pixels.
    // The limit of 150 is a loose lower bound, not a glyph count.
    for (int y = 98; y < 112; ++y)
        for (int x = 232; x < 384; ++x) cyan += image.at(x, y) == palette[11];
    EXPECT_GT(cyan, 150);  // the banner's letters
}

TEST(BannerText, LeavesTheSamePixelsAsAPrintInThoseColoursAndKeepsTheCursor) {
    DriveTree tree;
    tree.Map('C', "c");
    RunOptions options;
    options.keys = Keys(" ");
    int cursorRow = 0, cursorColumn = 0;
    const RunResult run = RunRoutine(tree, options, [&](Machine& machine) {
        machine.GraphicsScreen();
        machine.SetColours(14, 0);
        machine.FilledBox(0, 0, 639, 349, 2);  // something under both texts
        machine.SetColours(11, 4);
        machine.PlaceCursor(3, 1);
        machine.Print("Get LHA?");
        // Parks the cursor away from both texts, so that a BannerText which moved it would show in
        // the values read right after.
        machine.PlaceCursor(20, 7);
        BannerText(machine, "Get LHA?", 5, 10, 11, 4);
        cursorRow = machine.console().screen().cursorRow();
        cursorColumn = machine.console().screen().cursorColumn();
        machine.ReadKey();
    });
    EXPECT_EQ(cursorRow, 20);
    EXPECT_EQ(cursorColumn, 7);
    // Eight cells for the eight characters of the text, its blank included.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CellPixels(*run.last, 5, 10 + i), CellPixels(*run.last, 3, 1 + i)) << i;
}

TEST(FindArchiver, AnswerNLeavesEverythingAsItWas) {
    LocatorSetup setup(Keys("+N") + Keys("q"), true);
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.location.ArchiverDrive, "C");
    EXPECT_EQ(run.location.ArchiverDir, "util\\lha");
    EXPECT_EQ(run.bells.size(), 1u);
    EXPECT_TRUE(run.tones.empty());
    EXPECT_TRUE(IsMainMenu(*run.last));
}

TEST(FindArchiver, OtherKeysRingAndAskAgainUntilYes) {
    LocatorSetup setup(Keys("+k7\r") + Keys("y") + Keys("q"), true);
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);
    // The question appears once for + and again after k, 7 and Enter, which makes four; y answers
    // the fourth. The bells match that count.
    EXPECT_EQ(CountQuestions(run), 4);
    EXPECT_EQ(run.bells.size(), 4u);
}

TEST(FindArchiver, PresentLhaExeTakesTheCurrentDirectoryWithToneAndMessage) {
    // No location yet: the viewer leaves D:\Tools\Arc current, where LHA.EXE lies; then +.
    LocatorSetup setup(Keys("gyd") + Keys("tools\\arc\r") + Keys(" ") + Keys("+y") + Delay(30) + Keys("q"), false);
    setup.tree.WriteFile("d/Tools/Arc/LHA.EXE", "MZ");
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.location.ArchiverDrive, "D");
    // The location holds the directory in lower case, without drive or leading backslash, though
    // the disk has Tools\Arc; the menu line checked at the end shows the disk's spelling.
    EXPECT_EQ(run.location.ArchiverDir, "tools\\arc");
    ASSERT_EQ(run.tones.size(), 1u);
    EXPECT_EQ(run.tones[0].hertz, 200);
    EXPECT_EQ(run.tones[0].ticks, 18);
    const Screen* present = FirstScreenWith(run, "LHA.EXE IS PRESENT");
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(TextAt(*present, 10, 20, 18), "LHA.EXE IS PRESENT");
    EXPECT_EQ(present->cell(10, 20).fg, 14);
    EXPECT_EQ(present->background(), 0);
    // The path takes 12 of the 14 cells; the two blanks prove that no older text is left right
    // behind it.
    EXPECT_EQ(TextAt(*run.last, 20, 38, 14), "D:\\Tools\\Arc  ");
}

TEST(FindArchiver, LhaExeInARootGivesAnEmptyDirectory) {
    LocatorSetup setup(Keys("+y") + Keys("q"), true, "d");
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    EXPECT_EQ(run.location.ArchiverDrive, "D");
    EXPECT_EQ(run.location.ArchiverDir, "");
}

TEST(FindArchiver, AbsentLhaExeAsksForDriveAndDirectoryAndTakesThemAsTyped) {
    // Enter alone at the directory question asks again.
    LocatorSetup setup(Keys("+y") + Keys("d") + Keys("\r") + Keys("Tools\\Arc\r") + Keys("q"), false);
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.location.ArchiverDrive, "d");  // as typed
    EXPECT_EQ(run.location.ArchiverDir, "Tools\\Arc");
    EXPECT_EQ(run.currentDirectory, "D:\\Tools\\Arc");

    const Screen* asked = FirstScreenWith(run, "What directory and/or subdirectory is lha.exe in ? ");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(TextAt(*asked, 9, 10, 44), "What Drive is the directory for LHA.exe on ?");
    EXPECT_EQ(TextAt(*asked, 9, 55, 1), "D");
    EXPECT_EQ(asked->cell(9, 55).fg, 14);
    EXPECT_EQ(TextAt(*asked, 10, 10, 29), "Your current directory is D:\\");
    EXPECT_EQ(asked->cell(11, 10).fg, 11);
    EXPECT_EQ(TextAt(*asked, 12, 10, 1), "?");
    EXPECT_EQ(asked->background(), 1);
    // Two bells for the question, one after the directory.
    EXPECT_EQ(run.bells.size(), 2u);
    EXPECT_EQ(TextAt(*run.last, 20, 38, 12), "D:\\Tools\\Arc");
}

TEST(FindArchiver, DriveThatFailsStaysInTheLocationAsTyped) {
    LocatorSetup setup(Keys("+y") + Keys("q") + Keys(" ") + Keys("q"), false);
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);
    EXPECT_NE(FirstScreenWith(run, "Please use an existing drive."), nullptr);
    // Q: is not mapped. The first q of the script is the drive, the space leaves the message and
    // the last q ends the program from the menu; the failed letter remains in the location beside
    // an empty directory.
    EXPECT_EQ(run.location.ArchiverDrive, "q");
    EXPECT_EQ(run.location.ArchiverDir, "");
}

}  // namespace
}  // namespace kestrun::testing

/*
 * Checks the directory viewer behind the g key: its question, the drive and path prompts, the
 * listing and the way back to the archiver's directory. A ViewerSetup supplies the drives and
 * keys, and RunKestrunScript plays them. The list of commands in the result shows which steps were
 * done and in what order, while the current directory shows where the program was left.
 */
#include <gtest/gtest.h>

#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

// C: holds LHA.EXE in util\lha; D: holds a few files to list.
struct ViewerSetup {
    DriveTree tree;
    RunOptions options;
    // With lhaExe false the archiver location stays unset, and the viewer then has no directory to
    // go back to.
    ViewerSetup(KeyScript keys, bool lhaExe = true) {
        tree.Map('C', "c");
        tree.Map('D', "d");
        tree.WriteFile("d/docs/REPORT.TXT", "x");
        tree.WriteFile("d/docs/PLAN.DOC", "x");
        tree.WriteFile("d/TOP.BAT", "x");
        std::filesystem::create_directories(tree.root() / "c/UTIL/LHA");
        options.startDirectory = "c/UTIL/LHA";
        options.lhaExe = lhaExe;
        options.keys = std::move(keys);
    }
};

TEST(ShowDirectory, AsksTheQuestionInYellowOnBlue) {
    ViewerSetup setup(Keys("gnq"));
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    const Screen* question = FirstScreenWith(run, " Would you like to see a directory");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(TextAt(*question, 2, 25, 19), " KESTRUN - Orvello ");
    EXPECT_EQ(TextAt(*question, 12, 20, 31), "   of your source files? (y/n) ");
    EXPECT_EQ(question->cell(11, 21).fg, 14);
    EXPECT_EQ(question->cell(11, 21).bg, 1);
}

TEST(ShowDirectory, AnswerOtherThanYesSkipsTheListingButReturnsToTheArchiver) {
    for (const std::string answer : {"n", "N", "\r", "k"}) {
        ViewerSetup setup(Keys("g" + answer) + Keys("q"));
        const RunResult run = RunKestrunScript(setup.tree, setup.options);
        EXPECT_TRUE(run.ended);
        // The return is made even though nothing was listed. The drive command comes first because
        // under DOS a cd without a drive letter works on the current drive.
        EXPECT_EQ(run.commands, (std::vector<std::string>{"C:", "cd\\util\\lha"})) << answer;
        EXPECT_TRUE(IsMainMenu(*run.last));
    }
}

TEST(ShowDirectory, ListsTheTypedDriveAndPathThenGoesBackToTheArchiver) {
    ViewerSetup setup(Keys("gyd") + Keys("docs\r") + Keys(" ") + Keys("q"));
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);

    const Screen* asked = FirstScreenWith(run, "enter a drive name ");
    ASSERT_NE(asked, nullptr);
    // The underscore marks the input cell; the typed drive letter replaces it, as the next screen
    // shows.
    EXPECT_EQ(TextAt(*asked, 6, 44, 1), "_");
    const Screen* path = FirstScreenWith(run, "enter a pathname ");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(TextAt(*path, 6, 44, 1), "D");  // echoed in upper case
    EXPECT_EQ(TextAt(*path, 7, 25, 26), "YOUR CURRENT DIRECTORY D:\\");

    const Screen* listing = FirstScreenWith(run, "hit key to continue");
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->background(), 0);  // 14 on 0: the whole background black
    const std::string all = AllText(*listing);
    EXPECT_NE(all.find("REPORT"), std::string::npos);
    EXPECT_NE(all.find("PLAN"), std::string::npos);
    // TOP.BAT lies in the root of D:, so its absence proves that docs was listed and not the root.
    EXPECT_EQ(all.find("TOP"), std::string::npos);

    EXPECT_EQ(run.commands, (std::vector<std::string>{"dir/w/p/oe", "C:", "cd\\util\\lha"}));
    EXPECT_EQ(run.currentDirectory, "C:\\UTIL\\LHA");
}

TEST(ShowDirectory, EmptyPathListsTheRootAndAnUnsetLocationStaysThere) {
    ViewerSetup setup(Keys("gyd") + Keys("\r") + Keys(" ") + Keys("q"), false);
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.commands, std::vector<std::string>{"dir/w/p/oe"});
    EXPECT_EQ(run.currentDirectory, "D:\\");
    ASSERT_TRUE(IsMainMenu(*run.last));
    EXPECT_EQ(TextAt(*run.last, 20, 38, 3), "D:\\");
}

TEST(ShowDirectory, LowerCaseDriveKeyGoesIntoTheChangeOfDirectory) {
    // A missing path under d: raises 76 from the change of directory.
    ViewerSetup setup(Keys("gyd") + Keys("nowhere\r") + Keys(" ") + Keys("q"));
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    ASSERT_TRUE(run.ended);
    bool invalid = false;
    for (const Screen& screen : run.screens) invalid |= TextAt(screen, 12, 25, 12) == "INVALID PATH";
    EXPECT_TRUE(invalid);
    EXPECT_TRUE(run.commands.empty());  // step 4 is not done after a trap
    // The drive had already been changed when the directory failed, so the run is left in the root
    // of D:.
    EXPECT_EQ(run.currentDirectory, "D:\\");
}

TEST(ShowDirectory, DigitAsDriveEndsTheProgramWithErrorFive) {
    ViewerSetup setup(Keys("gy5") + Keys("q"));
    const RunResult run = RunKestrunScript(setup.tree, setup.options);
    EXPECT_TRUE(run.ended);
    // The screen has a blank after the number, as the 16 cells read here show; the end report
    // comes without it.
    EXPECT_EQ(TextAt(*run.last, 11, 25, 16), "Error number: 5 ");
    EXPECT_EQ(run.endReport, "Error number: 5");
}

TEST(ShowDirectory, LocationInARootDirectoryReturnsWithCdBackslashAlone) {
    DriveTree tree;
    tree.Map('C', "c");
    tree.Map('D', "d");
    RunOptions options;
    // Starts in the root of D:, which ViewerSetup cannot do with its fixed start directory. The
    // location then has no directory name, leaving "cd\" with nothing after it.
    options.startDirectory = "d";
    options.lhaExe = true;
    options.keys = Keys("gnq");
    const RunResult run = RunKestrunScript(tree, options);
    EXPECT_EQ(run.commands, (std::vector<std::string>{"D:", "cd\\"}));
}

}  // namespace
}  // namespace kestrun::testing

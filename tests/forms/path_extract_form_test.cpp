// Extract with pathnames: its form end to end.
#include <gtest/gtest.h>

#include "tests/forms/activity_desk.h"

namespace kestrun::testing {
namespace {

// The first x opens the form from the menu and the second leaves it at the destination drive. The
// screens run menu, form, menu, which is why the last check looks at index 2.
TEST(PathExtractForm, PaintsAGreyHeadingACyanSubtitleAndYellowLabels) {
    ActivityDesk desk;
    const RunResult run = desk.Run(Keys("x") + Keys("x"));
    const Screen* form = FirstScreenWith(run, "DESTINATION FILENAME:");
    ASSERT_NE(form, nullptr);
    // Each text is compared over its full length, blanks included, but its colour only in its
    // first cell. DESTINATION DRIVE: takes 18 columns, 5 to 22, so the prompt _ stands at 23.
    const std::tuple<Cell, int, std::string> labels[] = {
        {{2, 31}, 7, " KESTRUN - ORVELLO "},
        {{3, 15}, 11, "LHA eXtracts compressed file (*.lzh) WITH pathnames "},
        {{5, 5}, 14, "DESTINATION DRIVE:"},  // its trailing blank holds the field
        {{6, 5}, 14, "DESTINATION DIRECTORY: "},
        {{7, 5}, 14, "DESTINATION FILENAME:"},
        {{5, 45}, 14, "LZH DRIVE: "},
        {{6, 45}, 14, "LZH DIRECTORY: "},
        {{7, 45}, 14, "LZH FILENAME: "},
        {{23, 15}, 14, "To return to main menu before input hit (x)"},
        {{5, 23}, 14, "_"}};
    for (const auto& [cell, colour, text] : labels) {
        EXPECT_EQ(TextAt(*form, cell.row, cell.column, static_cast<int>(text.size())), text);
        EXPECT_EQ(form->cell(cell.row, cell.column).fg, colour) << text;
    }
    EXPECT_EQ(form->background(), 1);
    EXPECT_TRUE(IsMainMenu(run.screens.at(2)));
}

TEST(PathExtractForm, RestoresTheTreeOfABackupIntoTheDestination) {
    ActivityDesk desk;
    desk.tree.Map('E', "e");
    desk.tree.WriteFile("e/top.txt", "top");
    desk.tree.WriteFile("e/sub/deeper/leaf.txt", "leaf");
    // The archive is made with one file first, because the backup form refuses an archive name
    // that does not exist yet.
    const KeyScript makeArchive =
        Keys("a") + Keys("c") + Keys("docs\r") + Keys("A.TXT\r") + Keys("c") + Keys("arc\r") + Keys("DISK.LZH\r");
    const KeyScript backup = Keys("b") + Keys("e") + Keys("c") + Keys("arc\r") + Keys("DISK.LZH\r");
    std::filesystem::create_directories(desk.tree.root() / "d/tree");
    const RunResult run = desk.Run(makeArchive + backup + Keys("x") + Keys("D") + Keys("tree\r") + Keys("\r") +
                                   Keys("C") + Keys("arc\r") + Keys("DISK.LZH\r"));
    ASSERT_EQ(run.commands.size(), 3u);
    // The destination drive typed as D is passed on as d, while the LZH drive keeps the C that was
    // typed. The empty destination filename leaves the path ending in its backslash, so the tree
    // goes into that directory.
    EXPECT_EQ(run.commands[2], "lha x C:\\arc\\DISK.LZH d:\\tree\\");
    EXPECT_EQ(desk.tree.ReadFile("d/tree/A.TXT"), "alpha text\r\n");
    const std::filesystem::path tree = desk.tree.root() / "d/tree";
    bool leafFound = false;
    // Names are compared in lower case, so the test does not depend on the case in which they come
    // back. The two parents of leaf.txt show that both directory levels were restored, not just
    // the file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
        if (entry.is_regular_file() && LowerName(entry.path()) == "leaf.txt") {
            leafFound = true;
            EXPECT_EQ(LowerName(entry.path().parent_path()), "deeper");
            EXPECT_EQ(LowerName(entry.path().parent_path().parent_path()), "sub");
        }
    EXPECT_TRUE(leafFound);
    EXPECT_FALSE(AnyScreenWith(run, "HIT ANY KEY"));
}

TEST(PathExtractForm, ExtractsAnArchiveThatDosLhaWrote) {
    ActivityDesk desk;
    desk.CopyFixture("dos-lha213/subdir.lzh", "c/arc/SUBDIR.LZH");
    const RunResult run =
        desk.Run(Keys("x") + Keys("d") + Keys("\r") + Keys("\r") + Keys("c") + Keys("arc\r") + Keys("SUBDIR.LZH\r"));
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha x c:\\arc\\SUBDIR.LZH d:\\"}));
    bool found = false;
    // Finding hello.txt is not enough: its parent must be subdir2, which shows that the stored
    // path was followed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(desk.tree.root() / "d"))
        if (LowerName(entry.path()) == "hello.txt") found = LowerName(entry.path().parent_path()) == "subdir2";
    EXPECT_TRUE(found);
}

// Directories that Amiga LhA stored as nameless -lh0- members, and a file
// after a comment in the name field, come out as they should.
TEST(PathExtractForm, ExtractsAmigaDirectoriesAndNamesWithComments) {
    ActivityDesk desk;
    desk.CopyFixture("more/lh0_dirs_bug.lzh", "c/arc/DIRS.LZH");
    desk.CopyFixture("more/h1_metadata.lzh", "c/arc/NOTE.LZH");
    const KeyScript dirs =
        Keys("x") + Keys("d") + Keys("\r") + Keys("\r") + Keys("c") + Keys("arc\r") + Keys("DIRS.LZH\r");
    const KeyScript note =
        Keys("x") + Keys("d") + Keys("\r") + Keys("\r") + Keys("c") + Keys("arc\r") + Keys("NOTE.LZH\r");
    // The second script begins with the x of the main menu, so it works only if the first
    // extraction returns there without a pause for a key.
    const RunResult run = desk.Run(dirs + note);
    ASSERT_EQ(run.commands.size(), 2u);
    // An empty directory is created only if its own member is acted on, since no file inside it
    // would bring it along.
    EXPECT_TRUE(std::filesystem::is_directory(desk.tree.root() / "d/MainDir/02_EmptyDir"));
    EXPECT_EQ(desk.tree.ReadFile("d/MainDir/03_Dir/File01.txt").size(), 6u);
    EXPECT_EQ(desk.tree.ReadFile("d/metadata.txt").size(), 29u);
    EXPECT_FALSE(AnyScreenWith(run, "HIT ANY KEY"));
}

TEST(PathExtractForm, RefusesADirectoryFromTheRootAndAFileNameWithAPath) {
    ActivityDesk desk;
    const RunResult run = desk.Run(Keys("x") + Keys("d") + Keys("\\tree\r") + Delay(30) + Keys("tree\r") +
                                   Keys("a\\b\r") + Delay(30) + Keys("\r") + Keys("c") + Keys("\r") + Keys("P.LZH\r"));
    const Screen* hint = ScreenWithTextAt(run, "directory\\subdir", 6, 27);
    ASSERT_NE(hint, nullptr);
    // This form's hint stops short of the 22-character text that the source and storage forms
    // show, so the full wording must not be at this cell.
    EXPECT_NE(TextAt(*hint, 6, 27, 22), "directory\\subdirectory");
    const Screen* red = ScreenWithTextAt(run, "JUST THE NAME", 7, 26);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->cell(7, 26).fg, 4);
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha x c:\\P.LZH d:\\tree\\"}));
}

// The LZH drive takes any key, digits and x included, keeps its case and is never tried.
TEST(PathExtractForm, TheLzhDriveTakesAnyKeyAsTyped) {
    for (const auto& [key, drive] : {std::pair{"1", "1"}, std::pair{"x", "x"}, std::pair{"q", "q"}}) {
        SCOPED_TRACE(key);
        ActivityDesk desk;
        const RunResult run = desk.Run(Keys("x") + Keys("D") + Keys("\r") + Keys("NAME.TXT\r") + Keys(key) +
                                       Keys("\r") + Keys("P.LZH\r"));
        EXPECT_EQ(run.commands, (std::vector<std::string>{"lha x " + std::string(drive) + ":\\P.LZH d:\\NAME.TXT"}));
        const Screen* echoed = LastScreenWith(run, "LZH FILENAME: ");
        ASSERT_NE(echoed, nullptr);
        // The echo is in upper case although the command keeps q as typed. Column 56 comes right
        // after the label, which takes 11 columns from 45.
        EXPECT_EQ(TextAt(*echoed, 5, 56, 1), UpperCased(drive));
    }
}

TEST(PathExtractForm, XOrEnterAtTheDestinationDriveReturnsToTheMenu) {
    for (const char* key : {"x", "X", "\r"}) {
        ActivityDesk desk;
        const RunResult run = desk.Run(Keys("x") + Keys(key));
        EXPECT_TRUE(IsMainMenu(run.screens.at(2))) << key;
        EXPECT_TRUE(run.commands.empty());
    }
}

}  // namespace
}  // namespace kestrun::testing

// Delete and freshen: the archive-only form end to end.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/forms/activity_desk.h"

namespace kestrun::testing {
namespace {

// A drive takes one key without Enter, and each line ends with Enter: drive, directory and name of
// the sources, then the same for the archive. The result holds A.TXT and B.TXT but not MAKEFILE,
// which *.TXT does not match.
const KeyScript MakeArchive =
    Keys("a") + Keys("c") + Keys("docs\r") + Keys("*.TXT\r") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r");
// Tests that put MakeArchive into the same run must expect this line as the first of run.commands.
const std::string AddLine = "lha a c:\\arc\\W.LZH c:\\docs\\*.TXT";

TEST(ArchiveForm, PaintsOneColumnOfLabelsAndNoHeading) {
    ActivityDesk desk;
    const RunResult run = desk.Run(Keys("d") + Keys("x"));
    const Screen* form = FirstScreenWith(run, "FILENAME TO PROCESS:");
    ASSERT_NE(form, nullptr);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(TextAt(*form, row, 1, 80), std::string(80, ' ')) << row;
    const std::pair<int, std::string> labels[] = {
        {5, "ARCHIVE DRIVE:"}, {6, "ARCHIVE DIRECTORY:"}, {7, "ARCHIVE FILENAME:"}, {8, "FILENAME TO PROCESS:"}};
    for (const auto& [row, text] : labels) {
        EXPECT_EQ(TextAt(*form, row, 10, static_cast<int>(text.size())), text);
        EXPECT_EQ(form->cell(row, 10).fg, 14);
    }
    // The label starts at column 10 and has 14 characters, so it ends at 23; the underscore at 25
    // leaves one blank between them.
    EXPECT_EQ(TextAt(*form, 5, 25, 1), "_");
    EXPECT_EQ(form->cell(5, 25).fg, 14);
    EXPECT_EQ(TextAt(*form, 23, 5, 43), "To return to main menu before input hit (x)");
}

TEST(ArchiveForm, XOrEnterAtTheDriveReturnsToTheMenu) {
    for (const char* activity : {"d", "f"})
        for (const char* key : {"x", "X", "\r"}) {
            SCOPED_TRACE(std::string(activity) + key);
            ActivityDesk desk;
            const RunResult run = desk.Run(Keys(activity) + Keys(key));
            // The menu and the form are the first two screens, so the third is what the key led
            // to.
            EXPECT_TRUE(IsMainMenu(run.screens.at(2)));
            EXPECT_TRUE(run.commands.empty());
        }
}

// Nothing but the drive is tested: every line reaches the archiver as typed.
TEST(ArchiveForm, HandsEveryLineOnAsTyped) {
    ActivityDesk desk;
    const RunResult run =
        desk.Run(Keys("d") + Keys("c") + Keys("\\arc\r") + Keys("\r") + Keys("\r") + Keys(" ") + Keys("d") + Keys("C") +
                 Keys("\r") + Keys("NONE.LZH\r") + Keys("A.TXT B.TXT\r") + Keys(" "));
    // The first form joins c:, a backslash, \arc, another backslash and an empty name, which
    // doubles the first backslash; the final blank stands before the empty member list. In the
    // second, the empty directory adds nothing, and the capital C is kept.
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha d c:\\\\arc\\ ", "lha d C:\\NONE.LZH A.TXT B.TXT"}));
    const Screen* echoed = LastScreenWith(run, "FILENAME TO PROCESS:");
    ASSERT_NE(echoed, nullptr);
    EXPECT_EQ(TextAt(*echoed, 5, 25, 1), "C");
}

TEST(ArchiveForm, DeleteRemovesTheMemberAndWaitsForAKey) {
    ActivityDesk desk;
    // The last q only answers the pause. The q that Run appends is the one that ends the program
    // from the menu.
    const RunResult run =
        desk.Run(MakeArchive + Keys("d") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r") + Keys("B.TXT\r") + Keys("q"));
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha d c:\\arc\\W.LZH B.TXT"}));
    // Delete pauses even though it succeeded, where freshen goes back to the menu at once.
    const Screen* pause = ScreenWithTextAt(run, "HIT ANY KEY TO EXIT", 24, 1);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
    EXPECT_EQ(desk.Lhasa("t", "c/arc/W.LZH").status, 0);
    const ToolRun list = desk.Lhasa("l", "c/arc/W.LZH");
    EXPECT_NE(list.output.find("A.TXT"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("B.TXT"), std::string::npos) << list.output;
    EXPECT_EQ(run.currentDirectory, "C:\\lha");
}

// Freshen carries no file list, so the archiver freshens from the current
// directory, which is its own.
TEST(ArchiveForm, FreshenReplacesOlderMembersAndGoesStraightOn) {
    ActivityDesk desk;
    // The archive is made in a run of its own. The tree keeps it for the next run, whose commands
    // then hold the freshen line alone.
    desk.Run(MakeArchive);
    desk.tree.WriteFile("c/lha/A.TXT", "fresh text\r\n");
    // This file matches *.TXT but is not in the archive; if it turned up there, freshen would have
    // added files instead of only replacing members.
    desk.tree.WriteFile("c/lha/NEW.TXT", "not a member");
    // The time is set an hour ahead so that the file is newer than the member however quickly the
    // two runs follow each other; with nearly equal times freshen could pass it over.
    std::filesystem::last_write_time(desk.tree.root() / "c/lha/A.TXT",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    const RunResult run =
        desk.Run(Keys("f") + Keys("C") + Keys("arc\r") + Keys("W.LZH\r") + Keys("*.TXT IGNORED.TXT\r"));
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha f C:\\arc\\W.LZH"}));
    EXPECT_FALSE(AnyScreenWith(run, "HIT ANY KEY"));
    EXPECT_EQ(desk.Lhasa("t", "c/arc/W.LZH").status, 0);
    const ToolRun printed = desk.Lhasa("p", "c/arc/W.LZH");
    EXPECT_NE(printed.output.find("fresh text"), std::string::npos) << printed.output;
    EXPECT_EQ(desk.Lhasa("l", "c/arc/W.LZH").output.find("NEW.TXT"), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing

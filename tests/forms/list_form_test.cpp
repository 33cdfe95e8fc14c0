// List, print and hardcopy: the listing and printing form end to end.
#include <gtest/gtest.h>

#include "tests/forms/activity_desk.h"

namespace kestrun::testing {
namespace {

// A successful add returns to the menu without waiting for a key, so the letter of the next
// activity can follow directly.
const KeyScript MakeArchive =
    Keys("a") + Keys("c") + Keys("docs\r") + Keys("*.TXT\r") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r");
const std::string AddLine = "lha a c:\\arc\\W.LZH c:\\docs\\*.TXT";
const std::string PrintHeading = "PRINT A FILE BEING EXTRACTED FROM LZH";

TEST(ListForm, PaintsItsLabelsAndThePrintHeadingForPrintOnly) {
    for (const char* activity : {"l", "p", "h"}) {
        SCOPED_TRACE(activity);
        ActivityDesk desk;
        const RunResult run = desk.Run(Keys(activity) + Keys("x"));
        const Screen* form = FirstScreenWith(run, "ARCHIVE FILENAME: ");
        ASSERT_NE(form, nullptr);
        if (std::string(activity) == "p") {
            // The heading has 37 characters; the count here has to change with its text.
            EXPECT_EQ(TextAt(*form, 1, 20, 37), PrintHeading);
            EXPECT_EQ(form->cell(1, 20).fg, 15);
        } else {
            // List and hardcopy share the form but leave the first row blank.
            EXPECT_EQ(TextAt(*form, 1, 1, 80), std::string(80, ' '));
        }
        const std::pair<Cell, std::string> labels[] = {{{2, 31}, " KESTRUN - ORVELLO "},
                                                       {{5, 5}, "ARCHIVE DRIVE: "},
                                                       {{6, 5}, "ARCHIVE DIRECTORY: "},
                                                       {{7, 5}, "ARCHIVE FILENAME: "},
                                                       {{23, 5}, "To return to main menu before input hit (x)"}};
        for (const auto& [cell, text] : labels) {
            EXPECT_EQ(TextAt(*form, cell.row, cell.column, static_cast<int>(text.size())), text);
            EXPECT_EQ(form->cell(cell.row, cell.column).fg, 14);
        }
        // The label starts at column 5 and has 15 characters with its trailing blank, so the
        // underscore follows directly at 20.
        EXPECT_EQ(TextAt(*form, 5, 20, 1), "_");
        EXPECT_TRUE(IsMainMenu(run.screens.at(2)));
    }
}

TEST(ListForm, XOrEnterAtTheDriveReturnsToTheMenu) {
    for (const char* key : {"X", "\r"}) {
        ActivityDesk desk;
        const RunResult run = desk.Run(Keys("h") + Keys(key));
        EXPECT_TRUE(IsMainMenu(run.screens.at(2))) << key;
        EXPECT_TRUE(run.commands.empty());
    }
}

TEST(ListForm, RefusesADirectoryFromTheRootAndANameWithAPath) {
    ActivityDesk desk;
    // Each refused entry is followed by a delay that outlasts the hint, and then by the entry that
    // is accepted: \arc gives way to arc, and arc\W.LZH to W.LZH.
    const RunResult run = desk.Run(MakeArchive + Keys("l") + Keys("c") + Keys("\\arc\r") + Delay(30) + Keys("arc\r") +
                                   Keys("arc\\W.LZH\r") + Delay(30) + Keys("W.LZH\r") + Keys(" "));
    EXPECT_NE(ScreenWithTextAt(run, "directory\\subdirectory", 6, 22), nullptr);
    const Screen* red = ScreenWithTextAt(run, "JUST THE NAME", 7, 22);
    ASSERT_NE(red, nullptr);
    // Colour 4 is red in the text mode palette.
    EXPECT_EQ(red->cell(7, 22).fg, 4);
    // Only the second entries reach the command; nothing of the refused ones is left in it.
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha l c:\\arc\\W.LZH"}));
}

TEST(ListForm, ListShowsTheArchiveWithALowerCaseDriveUntilAKey) {
    ActivityDesk desk;
    // The capital C is turned into a lower-case c for both the command and the echo, whereas the
    // delete form hands it on as typed. The q answers the pause after the listing.
    const RunResult run = desk.Run(MakeArchive + Keys("l") + Keys("C") + Keys("arc\r") + Keys("W.LZH\r") + Keys("q"));
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha l c:\\arc\\W.LZH"}));
    // The last such screen is needed because the earlier ones still show the underscore where the
    // echo will stand.
    const Screen* echoed = LastScreenWith(run, "ARCHIVE FILENAME: ");
    ASSERT_NE(echoed, nullptr);
    EXPECT_EQ(TextAt(*echoed, 5, 20, 1), "c");
    const Screen* listing = ScreenWithTextAt(run, "HIT ANY KEY TO EXIT", 24, 1);
    ASSERT_NE(listing, nullptr);
    const std::string text = AllText(*listing);
    EXPECT_NE(text.find("A.TXT"), std::string::npos) << text;
    EXPECT_NE(text.find("B.TXT"), std::string::npos) << text;
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
}

TEST(ListForm, AnEmptyNameAndAMissingArchiveReachTheArchiver) {
    ActivityDesk desk;
    const RunResult run = desk.Run(Keys("l") + Keys("c") + Keys("\r") + Keys("\r") + Keys(" ") + Keys("l") + Keys("c") +
                                   Keys("arc\r") + Keys("NONE.LZH\r") + Keys(" "));
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha l c:\\", "lha l c:\\arc\\NONE.LZH"}));
}

TEST(ListForm, PrintSendsTheMembersToThePrinter) {
    ActivityDesk desk;
    const RunResult run = desk.Run(MakeArchive + Keys("p") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r"));
    // The output goes to prn, which the desk has directed to printer.out through the environment;
    // Printed reads it from there.
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha p c:\\arc\\W.LZH > prn"}));
    EXPECT_NE(desk.Printed().find("alpha text"), std::string::npos) << desk.Printed();
    // B.TXT is one line of 20000 characters, so this also shows that the printer output is neither
    // cut nor wrapped.
    EXPECT_NE(desk.Printed().find(std::string(20000, 'b')), std::string::npos);
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
}

TEST(ListForm, HardcopySendsTheListingToThePrinterWhileWorkingShows) {
    ActivityDesk desk;
    // A key during the second after the command ends the wait at once.
    const RunResult run =
        desk.Run(MakeArchive + Keys("h") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r") + Delay(5) + Keys(" "));
    // Hardcopy is the list command with its output sent to the printer, not the print command,
    // which would send the members' contents.
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha l c:\\arc\\W.LZH > prn"}));
    const std::string printed = desk.Printed();
    EXPECT_NE(printed.find("A.TXT"), std::string::npos) << printed;
    EXPECT_NE(printed.find("B.TXT"), std::string::npos) << printed;
    const Screen* working = ScreenWithTextAt(run, "...working...", 12, 30);
    ASSERT_NE(working, nullptr);
    // The notice is all there is on the screen.
    std::string others = AllText(*working);
    // The notice has 13 characters and is overwritten with as many blanks. It is certain to be
    // found, since this screen was chosen by it; the line breaks between rows are allowed for in
    // the search below.
    others.replace(others.find("...working..."), 13, 13, ' ');
    EXPECT_EQ(others.find_first_not_of(" \n"), std::string::npos) << others;
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
}

}  // namespace
}  // namespace kestrun::testing

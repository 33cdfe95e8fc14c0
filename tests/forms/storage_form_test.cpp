// Extract, self-extract, backup and extract single file: the archive-to-storage form end to end.
#include <gtest/gtest.h>

#include <chrono>

#include "common/ascii_case.h"
#include "tests/forms/activity_desk.h"

namespace kestrun::testing {
namespace {

// W.LZH in C:\arc holds A.TXT and B.TXT, added through the program itself.
const KeyScript MakeArchive =
    Keys("a") + Keys("c") + Keys("docs\r") + Keys("*.TXT\r") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r");
// The command that MakeArchive leads to. Tests that start with MakeArchive expect it first, ahead
// of the commands of the activity under test.
const std::string AddLine = "lha a c:\\arc\\W.LZH c:\\docs\\*.TXT";
// These keys answer the right-hand side of the form and name the archive that MakeArchive left, so
// MakeArchive has to come earlier in the script for the name to be accepted.
const KeyScript ArchiveFields = Keys("c") + Keys("arc\r") + Keys("W.LZH\r");

// What one activity must show on its form beyond the shared labels. The blank cells are places
// where another activity has text, so a label painted for the wrong one is noticed.
struct ScreenCase {
    const char* activity;
    std::vector<std::pair<Cell, std::string>> shown;
    std::vector<Cell> blank;  // cells that stay empty
};

TEST(StorageForm, PaintsTheLabelsOfEachActivity) {
    const std::vector<std::pair<Cell, std::string>> common = {{{2, 27}, " KESTRUN - ORVELLO"},
                                                              {{5, 45}, "ARCHIVE DRIVE: "},
                                                              {{6, 45}, "ARCHIVE DIRECTORY: "},
                                                              {{7, 45}, "ARCHIVE FILENAME: "},
                                                              {{23, 5}, "To return to main menu before input hit (x)"}};
    const std::pair<Cell, std::string> explanation[] = {{{13, 20}, "Storage drive and directory are where"},
                                                        {{14, 20}, "you want to put your processed file(s)."}};
    const std::pair<Cell, std::string> storage[] = {{{5, 5}, "STORAGE DRIVE:"}, {{6, 5}, "STORAGE DIRECTORY: "}};
    const ScreenCase cases[] = {
        {"e", {explanation[0], explanation[1], storage[0], storage[1]}, {{7, 5}, {3, 34}}},
        {"s", {explanation[0], explanation[1], storage[0], storage[1]}, {{7, 5}, {3, 34}}},
        {"b", {{{3, 34}, "BACKUP DISK:"}, {{5, 5}, "BACKUP DRIVE:"}}, {{6, 5}, {7, 5}, {13, 20}, {14, 20}}},
        {"i", {{{7, 5}, "NAME OF FILE:"}, storage[0], storage[1]}, {{13, 20}, {14, 20}, {3, 34}}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.activity);
        ActivityDesk desk;
        const RunResult run = desk.Run(Keys(c.activity) + Keys("x"));
        const Screen* form = FirstScreenWith(run, "ARCHIVE FILENAME: ");
        ASSERT_NE(form, nullptr);
        auto shown = common;
        shown.insert(shown.end(), c.shown.begin(), c.shown.end());
        for (const auto& [cell, text] : shown) {
            EXPECT_EQ(TextAt(*form, cell.row, cell.column, static_cast<int>(text.size())), text);
            EXPECT_EQ(form->cell(cell.row, cell.column).fg, text == "BACKUP DISK:" ? 15 : 14) << text;
        }
        for (const Cell cell : c.blank) EXPECT_EQ(TextAt(*form, cell.row, cell.column, 5), "     ");
        // The prompt is at column 20 for all four activities, although BACKUP DRIVE: ends at 17
        // and STORAGE DRIVE: at 18.
        EXPECT_EQ(TextAt(*form, 5, 20, 1), "_");
        EXPECT_EQ(form->cell(5, 20).fg, 14);
        EXPECT_TRUE(IsMainMenu(run.screens.at(2)));
    }
}

TEST(StorageForm, XOrEnterAtTheFirstDriveReturnsToTheMenu) {
    for (const char* key : {"X", "\r"}) {
        ActivityDesk desk;
        const RunResult run = desk.Run(Keys("i") + Keys(key));
        EXPECT_TRUE(IsMainMenu(run.screens.at(2))) << key;
        EXPECT_TRUE(run.commands.empty());
    }
}

TEST(StorageForm, TheStorageDirectoryIsAskedAgainTwoColumnsToTheLeft) {
    ActivityDesk desk;
    std::filesystem::create_directories(desk.tree.root() / "d/out");
    // The leading backslash gets the first entry refused, and after the delay the directory is
    // typed again without it. The final blank ends the pause that follows an extraction.
    const RunResult run = desk.Run(MakeArchive + Keys("e") + Keys("d") + Keys("\\out\r") + Delay(30) + Keys("out\r") +
                                   ArchiveFields + Keys(" "));
    const Screen* first = FirstScreenWith(run, "STORAGE DIRECTORY: ? ");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextAt(*first, 6, 24, 2), "? ");
    EXPECT_NE(ScreenWithTextAt(run, "directory\\subdirectory", 6, 22), nullptr);
    const Screen* again = FirstScreenWith(run, "STORAGE DIRECTORY? ");
    ASSERT_NE(again, nullptr);
    // On the second asking the ? covers the colon at column 22, whereas it first stood at 24,
    // after the colon and a blank. The hint is expected at 22 as well.
    EXPECT_EQ(TextAt(*again, 6, 5, 19), "STORAGE DIRECTORY? ");
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH d:\\out\\"}));
}

TEST(StorageForm, TheArchiveMustExistAndAnEmptyNameIsNotFound) {
    struct Case {
        const char* name;
        KeyScript refused;
    };
    // An empty name, a missing file and a wildcard without a match all get the same hint. The
    // source form answers an empty archive name with a hint of its own, and a new name is fine
    // there; here the archive has to exist.
    const Case cases[] = {{"empty", Keys("\r")}, {"missing", Keys("NONE.LZH\r")}, {"no match", Keys("*.ZIP\r")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityDesk desk;
        const RunResult run = desk.Run(MakeArchive + Keys("e") + Keys("d") + Keys("\r") + Keys("c") + Keys("arc\r") +
                                       c.refused + Delay(30) + Keys("W.LZH\r") + Keys(" "));
        EXPECT_NE(ScreenWithTextAt(run, "no such file ", 7, 62), nullptr);
        EXPECT_FALSE(AnyScreenWith(run, "give archive name"));
        // The drive and directory survive the refusal: only W.LZH is typed again, yet the line has
        // the full path.
        EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH d:\\"}));
    }
}

TEST(StorageForm, ExtractPutsTheFilesWhereAskedAndWaitsForAKey) {
    ActivityDesk desk;
    std::filesystem::create_directories(desk.tree.root() / "d/out");
    // The q at the pause is only the key that ends it; the next q ends the program.
    const RunResult run = desk.Run(MakeArchive + Keys("e") + Keys("D") + Keys("out\r") + ArchiveFields + Keys("q"));
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH d:\\out\\"}));
    EXPECT_EQ(desk.tree.ReadFile("d/out/A.TXT"), "alpha text\r\n");
    EXPECT_EQ(desk.tree.ReadFile("d/out/B.TXT"), std::string(20000, 'b'));
    const Screen* pause = ScreenWithTextAt(run, "HIT ANY KEY TO ENTER", 24, 1);
    ASSERT_NE(pause, nullptr);
    // The menu must not be back while the pause is on, and must be back once q has ended it.
    EXPECT_FALSE(IsMainMenu(*pause));
    EXPECT_TRUE(IsMainMenu(run.screens.back()));
    EXPECT_EQ(run.currentDirectory, "C:\\lha");
}

TEST(StorageForm, SelfExtractMakesAProgramFromTheArchive) {
    ActivityDesk desk;
    const RunResult run = desk.Run(MakeArchive + Keys("s") + Keys("d") + Keys("\r") + ArchiveFields + Keys(" "));
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha s c:\\arc\\W.LZH d:\\"}));
    EXPECT_NE(ScreenWithTextAt(run, "HIT ANY KEY TO ENTER", 24, 1), nullptr);
    // The program takes the archive's name with EXE in place of LZH. If it is missing, the failure
    // prints the screen before the last one, since the last is expected to be the menu again.
    ASSERT_TRUE(desk.tree.Exists("d/W.EXE")) << AllText(run.screens.at(run.screens.size() - 2));
    // The archive inside the program opens in the other reader.
    const ToolRun list = RunTool("lhasa l " + Quoted(desk.Host("d/W.EXE")));
    EXPECT_NE(list.output.find("A.TXT"), std::string::npos) << list.output;
}

TEST(StorageForm, BackupArchivesTheWholeDriveWithItsPaths) {
    ActivityDesk desk;
    desk.tree.WriteFile("d/top.txt", "top");
    desk.tree.WriteFile("d/sub/deeper/leaf.txt", "leaf");
    const RunResult run = desk.Run(MakeArchive + Keys("b") + Keys("d") + ArchiveFields);
    EXPECT_EQ(run.commands, (std::vector<std::string>{AddLine, "lha a /r2x1 c:\\arc\\W.LZH d:\\"}));
    EXPECT_FALSE(AnyScreenWith(run, "HIT ANY KEY"));
    EXPECT_EQ(desk.Lhasa("t", "c/arc/W.LZH").status, 0);
    // The listing is put in lower case because the check is about the stored path, not the case of
    // the names.
    const std::string list = LowerCased(desk.Lhasa("l", "c/arc/W.LZH").output);
    EXPECT_NE(list.find("top.txt"), std::string::npos) << list;
    EXPECT_NE(list.find("sub/deeper/leaf.txt"), std::string::npos) << list;
}

TEST(StorageForm, BackupAsksNoDirectoryAndTheArchiveMustExist) {
    ActivityDesk desk;
    // NEW.LZH was never made, so it is refused. F10 and Enter then follow in place of a valid
    // name, and no command may have run.
    const RunResult run = desk.Run(Keys("b") + Keys("d") + Keys("c") + Keys("arc\r") + Keys("NEW.LZH\r") + Delay(30) +
                                   F10() + Keys("\r"));
    EXPECT_FALSE(AnyScreenWith(run, "STORAGE DIRECTORY"));
    EXPECT_NE(ScreenWithTextAt(run, "no such file ", 7, 62), nullptr);
    EXPECT_TRUE(run.commands.empty());
}

TEST(StorageForm, ExtractSingleFileMovesOneMemberIntoStorage) {
    ActivityDesk desk;
    std::filesystem::create_directories(desk.tree.root() / "d/keep");
    const RunResult run =
        desk.Run(MakeArchive + Keys("i") + Keys("d") + Keys("keep\r") + Keys("A.TXT\r") + ArchiveFields);
    // Two commands do the work. The first names one member and no target, so A.TXT comes out in
    // the current directory, C:\lha; by the end it has to be in D:\keep and gone from C:\lha.
    EXPECT_EQ(run.commands,
              (std::vector<std::string>{AddLine, "lha e c:\\arc\\W.LZH A.TXT", "lha i c:\\arc\\W.LZH d:\\keep\\"}));
    EXPECT_EQ(desk.tree.ReadFile("d/keep/A.TXT"), "alpha text\r\n");
    EXPECT_FALSE(desk.tree.Exists("d/keep/B.TXT"));
    EXPECT_FALSE(desk.tree.Exists("c/lha/A.TXT"));
    // The copy keeps the stamp the member carried, to DOS's two seconds.
    const auto original = std::filesystem::last_write_time(desk.tree.root() / "c/docs/A.TXT");
    const auto copy = std::filesystem::last_write_time(desk.tree.root() / "d/keep/A.TXT");
    // Steps of two seconds turn a stamp of 10:00:05 into 10:00:04, so equal times cannot be asked
    // for; abs accepts a difference either way.
    EXPECT_LE(std::chrono::abs(copy - original), std::chrono::seconds(2));
    EXPECT_FALSE(AnyScreenWith(run, "HIT ANY KEY"));
    EXPECT_EQ(run.currentDirectory, "C:\\lha");
}

}  // namespace
}  // namespace kestrun::testing

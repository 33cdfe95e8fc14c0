// Add, update and move: the source-to-archive form end to end.
#include <gtest/gtest.h>

#include "tests/forms/activity_desk.h"

namespace kestrun::testing {
namespace {

struct Painted {
    int row, column, colour;
    std::string text;
};

// A label's trailing blank is where its field or example entry starts.
void ExpectPainted(const Screen& screen, const Painted& label) {
    SCOPED_TRACE(label.text);
    // SOURCE DRIVE: with its blank has 14 characters and would reach column 18, where the form
    // already shows the prompt _. Cut to 13 it ends at 17, and the two can be checked separately.
    // Leading blanks stay, as they fix the column.
    const std::string shown = label.text.substr(0, label.text.find_last_not_of(' ') + 1);
    EXPECT_EQ(TextAt(screen, label.row, label.column, static_cast<int>(shown.size())), shown);
    EXPECT_EQ(screen.cell(label.row, label.column).fg, label.colour);
    EXPECT_EQ(screen.cell(label.row, label.column).bg, 1);
}

TEST(SourceForm, PaintsItsLabelsTheFramedExampleAndTheReturnLine) {
    ActivityDesk desk;
    const RunResult run = desk.Run(Keys("a") + Keys("x"));
    const Screen* form = FirstScreenWith(run, "FILENAME TO PROCESS:");
    ASSERT_NE(form, nullptr);
    // The example in rows 15 to 17 repeats the labels of rows 5 to 7 ten rows lower, in colour 15
    // instead of 14, with its sample entries in 14. The sample C stands at column 19, right after
    // the 14 characters of the label that starts at 5.
    for (const Painted& label : {Painted{2, 27, 14, " KESTRUN - ORVELLO"},
                                 Painted{5, 5, 14, "SOURCE DRIVE: "},
                                 Painted{6, 5, 14, "SOURCE DIRECTORY: "},
                                 Painted{7, 5, 14, "FILENAME TO PROCESS:"},
                                 Painted{5, 45, 14, "ARCHIVE DRIVE: "},
                                 Painted{6, 45, 14, "ARCHIVE DIRECTORY: "},
                                 Painted{7, 45, 14, "ARCHIVE FILENAME: "},
                                 Painted{14, 30, 15, " - example - "},
                                 Painted{15, 5, 15, "SOURCE DRIVE: "},
                                 Painted{16, 5, 15, "SOURCE DIRECTORY: "},
                                 Painted{17, 5, 15, "FILENAME TO PROCESS:"},
                                 Painted{15, 45, 15, "ARCHIVE DRIVE: "},
                                 Painted{16, 45, 15, "ARCHIVE DIRECTORY: "},
                                 Painted{17, 45, 15, "ARCHIVE FILENAME: "},
                                 Painted{15, 19, 14, "C"},
                                 Painted{16, 23, 14, "anydir\\subdir"},
                                 Painted{17, 27, 14, "anyfile.ext"},
                                 Painted{15, 59, 14, "E"},
                                 Painted{16, 63, 14, "anydir\\subdir"},
                                 Painted{17, 63, 14, "anyname"},
                                 Painted{23, 5, 14, "To return to main menu before input hit (x)"},
                                 Painted{5, 18, 15, "_"}})
        ExpectPainted(*form, label);
    EXPECT_EQ(form->background(), 1);

    // The frame: yellow and light red along every edge, blue inside and out.
    int yellow = 0, red = 0;
    const auto edge = [&](int x, int y) {
        const int colour = form->shownPixel(x, y);
        EXPECT_TRUE(colour == 14 || colour == 12) << x << "," << y;
        (colour == 14 ? yellow : red)++;
    };
    // The horizontal runs include the corners, and the vertical ones start at 176 and stop at 244,
    // so no pixel is counted twice. That makes 2 x 616 + 2 x 69 = 1370 pixels, so with more than
    // 600 of each colour neither can have over 769.
    for (int x = 10; x <= 625; ++x) edge(x, 175), edge(x, 245);
    for (int y = 176; y < 245; ++y) edge(10, y), edge(625, y);
    EXPECT_GT(yellow, 600);
    EXPECT_GT(red, 600);
    // The background shows again one pixel inside the top left corner and one pixel outside two
    // opposite corners, so at the top left the line is one pixel thick.
    EXPECT_EQ(form->shownPixel(11, 176), 1);
    EXPECT_EQ(form->shownPixel(9, 174), 1);
    EXPECT_EQ(form->shownPixel(626, 246), 1);
}

TEST(SourceForm, AddMakesAnArchiveThatTheOtherReaderOpens) {
    ActivityDesk desk;
    const RunResult run = desk.Run(Keys("a") + Keys("C") + Keys("docs\r") + Keys("*.TXT\r") + Keys("c") +
                                   Keys("arc\r") + Keys("NEW.LZH\r"));
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha a c:\\arc\\NEW.LZH c:\\docs\\*.TXT"}));

    // The source drive typed as C is held as c, both drives echoed in upper case.
    const Screen* form = LastScreenWith(run, "FILENAME TO PROCESS:");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TextAt(*form, 5, 18, 1), "C");
    EXPECT_EQ(TextAt(*form, 5, 59, 1), "C");
    // The ? takes the place of the label's trailing blank: SOURCE DIRECTORY: ends at column 21, so
    // the prompt is at 22 and the entry starts at 24.
    EXPECT_EQ(TextAt(*form, 6, 22, 6), "? docs");
    EXPECT_EQ(TextAt(*form, 7, 25, 7), "? *.TXT");

    EXPECT_FALSE(AnyScreenWith(run, "HIT ANY KEY"));
    EXPECT_TRUE(IsMainMenu(*run.last));
    EXPECT_FALSE(run.bells.empty());
    EXPECT_EQ(run.currentDirectory, "C:\\lha");

    const ToolRun test = desk.Lhasa("t", "c/arc/NEW.LZH");
    EXPECT_EQ(test.status, 0) << test.output;
    const ToolRun list = desk.Lhasa("l", "c/arc/NEW.LZH");
    EXPECT_NE(list.output.find("A.TXT"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("B.TXT"), std::string::npos) << list.output;
    EXPECT_NE(desk.Lhasa("p", "c/arc/NEW.LZH").output.find("alpha text"), std::string::npos);
}

// A link out of the drive is not there for the archiver's walk either.
TEST(SourceForm, AddLeavesOutALinkThatLeadsOutOfTheDrive) {
    ActivityDesk desk;
    desk.tree.WriteFile("outside/secret.txt", "outside secret");
    // The target is resolved from the link's own directory, c/docs, so two steps up reach the root
    // of the tree, above the directory that serves as C. The name rel.txt fits the wildcard, so it
    // is not the name that keeps it out.
    std::filesystem::create_symlink("../../outside/secret.txt", desk.tree.root() / "c/docs/rel.txt");
    desk.Run(Keys("a") + Keys("c") + Keys("docs\r") + Keys("*.TXT\r") + Keys("c") + Keys("arc\r") + Keys("L.LZH\r"));
    const ToolRun list = desk.Lhasa("l", "c/arc/L.LZH");
    // A.TXT must be listed, as the absence of rel.txt would prove nothing if no archive had been
    // made.
    EXPECT_NE(list.output.find("A.TXT"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("rel.txt"), std::string::npos) << list.output;
    EXPECT_EQ(desk.Lhasa("p", "c/arc/L.LZH").output.find("outside secret"), std::string::npos);
}

struct Refusal {
    const char* name;
    KeyScript keys;  // from the main menu to the end of the form, the refused entry and its repair included
    std::vector<std::pair<std::string, Cell>> hints;  // in the order they flash
};

TEST(SourceForm, RefusesEachBadEntryWithItsHintAndAsksAgainThere) {
    // toFile leaves the form waiting for the filename, and fromArchive fills the right-hand side
    // with NEW.LZH in the root of c. Most cases put only the refused entry and its repair between
    // the two.
    const KeyScript toFile = Keys("a") + Keys("c") + Keys("docs\r");
    const KeyScript fromArchive = Keys("c") + Keys("\r") + Keys("NEW.LZH\r");
    // Each hint is looked for at the end of its label, where the prompt stands: FILENAME TO
    // PROCESS: takes 20 columns from 5, hence 25.
    const Cell dir{6, 22}, file{7, 25}, name{7, 62};
    const Refusal cases[] = {
        {"directory from the root",
         Keys("a") + Keys("c") + Keys("\\docs\r") + Delay(30) + Keys("docs\r") + Keys("A.TXT\r") + fromArchive,
         {{"directory\\subdirectory", dir}}},
        {"no extension, though the file is there",
         toFile + Keys("MAKEFILE\r") + Delay(30) + Keys("A.TXT\r") + fromArchive,
         {{" name.extension", file}}},
        {"a path in the name",
         toFile + Keys("sub\\A.TXT\r") + Delay(30) + Keys("A.TXT\r") + fromArchive,
         {{" name.extension", file}}},
        {"not found",
         toFile + Keys("NONE.TXT\r") + Delay(30) + Keys("A.TXT\r") + fromArchive,
         {{"no such file ", file}}},
        {"no match for a wildcard",
         toFile + Keys("*.DOC\r") + Delay(30) + Keys("A.TXT\r") + fromArchive,
         {{"no such file ", file}}},
        // A name asked again for its shape is looked up in the same pass.
        {"shape, then not found",
         toFile + Keys("MAKEFILE\r") + Delay(30) + Keys("NONE.TXT\r") + Delay(30) + Keys("A.TXT\r") + fromArchive,
         {{" name.extension", file}, {"no such file ", file}}},
        {"empty archive name",
         toFile + Keys("A.TXT\r") + Keys("c") + Keys("\r") + Keys("\r") + Delay(30) + Keys("NEW.LZH\r"),
         {{"give archive name", name}}},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityDesk desk;
        const RunResult run = desk.Run(c.keys);
        // The position carries over from hint to hint and moves past each match: a hint found on
        // screen 4 makes the next search start at 5. Hints in the wrong order, or two on one
        // screen only, therefore fail.
        std::size_t from = 0;
        for (const auto& [hint, cell] : c.hints) {
            SCOPED_TRACE(hint);
            bool shown = false;
            for (; from < run.screens.size() && !shown; ++from)
                shown = TextAt(run.screens[from], cell.row, cell.column, static_cast<int>(hint.size())) == hint;
            EXPECT_TRUE(shown);
        }
        // The same single line for all cases shows that the refused entry never got through and
        // that the entries before it were kept, since the keys do not repeat them.
        EXPECT_EQ(run.commands, (std::vector<std::string>{"lha a c:\\NEW.LZH c:\\docs\\A.TXT"}));
    }
}

TEST(SourceForm, XOrEnterAtTheSourceDriveReturnsToTheMenuAndRunsNothing) {
    for (const char* key : {"x", "X", "\r"}) {
        SCOPED_TRACE(key);
        ActivityDesk desk;
        const RunResult run = desk.Run(Keys("a") + Keys(key));
        // This has to be an ASSERT, because the next line reads index 2 without a bounds check.
        ASSERT_GE(run.screens.size(), 3u);
        EXPECT_TRUE(IsMainMenu(run.screens[2]));
        EXPECT_TRUE(run.commands.empty());
        EXPECT_TRUE(run.ended);
    }
}

// At the right-hand drive x is the letter X, and Enter is no letter at all.
TEST(SourceForm, TheArchiveDriveIsNoWayBack) {
    const KeyScript toArchiveDrive = Keys("a") + Keys("c") + Keys("docs\r") + Keys("A.TXT\r");
    {
        ActivityDesk desk;
        const RunResult run = desk.Run(toArchiveDrive + Keys("x"));
        EXPECT_TRUE(AnyScreenWith(run, "Please use an existing drive."));
        EXPECT_TRUE(run.commands.empty());
    }
    {
        ActivityDesk desk;
        const RunResult run = desk.Run(toArchiveDrive + Keys("\r"));
        EXPECT_TRUE(run.ended);
        // The blank after 5 keeps longer numbers that start with 5, such as 53, from matching.
        EXPECT_NE(AllText(*run.last).find("Error number: 5 "), std::string::npos) << AllText(*run.last);
        EXPECT_TRUE(run.commands.empty());
    }
}

TEST(SourceForm, AnArchiveDriveKeepsTheCaseItWasTypedIn) {
    ActivityDesk desk;
    desk.tree.Map('E', "e");
    const KeyScript toArchiveDrive = Keys("a") + Keys("c") + Keys("docs\r") + Keys("A.TXT\r");
    const RunResult run = desk.Run(toArchiveDrive + Keys("e") + Keys("\r") + Keys("LOW.LZH\r") + toArchiveDrive +
                                   Keys("E") + Keys("\r") + Keys("UP.LZH\r"));
    // The two lines differ in the archive drive, e and E, as typed, while both files land in the
    // one host directory mapped to E.
    EXPECT_EQ(run.commands,
              (std::vector<std::string>{"lha a e:\\LOW.LZH c:\\docs\\A.TXT", "lha a E:\\UP.LZH c:\\docs\\A.TXT"}));
    EXPECT_TRUE(desk.tree.Exists("e/LOW.LZH"));
    EXPECT_TRUE(desk.tree.Exists("e/UP.LZH"));
}

TEST(SourceForm, UpdateReplacesAMemberWithTheNewerFile) {
    ActivityDesk desk;
    desk.Run(Keys("a") + Keys("c") + Keys("docs\r") + Keys("A.TXT\r") + Keys("c") + Keys("arc\r") + Keys("W.LZH\r"));
    desk.tree.WriteFile("c/docs/A.TXT", "second edition\r\n");
    // The stamp is moved an hour ahead so that the file is clearly newer than the member. DOS
    // stamps count in steps of two seconds, and a rewrite moments after the first add could
    // otherwise look just as old.
    std::filesystem::last_write_time(desk.tree.root() / "c/docs/A.TXT",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
    const RunResult run = desk.Run(Keys("u") + Keys("c") + Keys("docs\r") + Keys("A.TXT\r") + Keys("c") +
                                   Keys("arc\r") + Keys("W.LZH\r"));
    // A second Run on the same desk finds the files of the first on the drive, but its commands
    // start empty, so only the update is listed.
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha u c:\\arc\\W.LZH c:\\docs\\A.TXT"}));
    EXPECT_EQ(desk.Lhasa("t", "c/arc/W.LZH").status, 0);
    EXPECT_NE(desk.Lhasa("p", "c/arc/W.LZH").output.find("second edition"), std::string::npos);
}

TEST(SourceForm, MoveRemovesTheSourcesOnceTheyAreInTheArchive) {
    ActivityDesk desk;
    const RunResult run = desk.Run(Keys("m") + Keys("c") + Keys("docs\r") + Keys("*.TXT\r") + Keys("d") + Keys("\r") +
                                   Keys("MOVED.LZH\r"));
    EXPECT_EQ(run.commands, (std::vector<std::string>{"lha m d:\\MOVED.LZH c:\\docs\\*.TXT"}));
    EXPECT_FALSE(desk.tree.Exists("c/docs/A.TXT"));
    EXPECT_FALSE(desk.tree.Exists("c/docs/B.TXT"));
    // MAKEFILE does not match *.TXT, so a move that emptied the whole directory would be caught
    // here.
    EXPECT_TRUE(desk.tree.Exists("c/docs/MAKEFILE"));
    EXPECT_EQ(desk.Lhasa("t", "d/MOVED.LZH").status, 0);
    const ToolRun printed = desk.Lhasa("p", "d/MOVED.LZH");
    EXPECT_NE(printed.output.find("alpha text"), std::string::npos);
    // The whole run of 20000 characters is looked for, so a member cut short on the way in would
    // fail. Its source is gone by now, which leaves the archive as the place to find it.
    EXPECT_NE(printed.output.find(std::string(20000, 'b')), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing

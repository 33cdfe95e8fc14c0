/*
 * Checks three menu functions by scripted keys: the DOS shell on *, the memory report on t and the
 * notes on n. The cases share RunOnC, which plays the script on a small C: drive and returns the
 * recorded screens. They then check the screen a function showed and, on the last screen, that the
 * main menu came back.
 */
#include <gtest/gtest.h>

#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

// The tree lives just as long as this call, so a test has to judge by the RunResult and cannot
// look at the drive afterwards.
RunResult RunOnC(KeyScript keys) {
    DriveTree tree;
    tree.Map('C', "c");
    tree.WriteFile("c/work/ALPHA.TXT", "x");
    RunOptions options;
    options.keys = std::move(keys);
    return RunKestrunScript(tree, options);
}

TEST(DosShell, RunsTheInterpreterOnTheTextScreenUntilExitThenTheFramedMenu) {
    const RunResult run =
        RunOnC(Keys("*") + Delay(20) + Keys("cd work\r") + Keys("dir\r") + Keys("exit\r") + Keys("q"));
    ASSERT_TRUE(run.ended);
    const Screen* shell = FirstScreenWith(run, "type exit to exit");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->mode(), Screen::Mode::Text);
    EXPECT_EQ(TextAt(*shell, 1, 1, 17), "type exit to exit");
    EXPECT_NE(FirstScreenWith(run, "ALPHA"), nullptr);  // the DIR typed at the prompt

    const Screen& menu = *run.last;
    ASSERT_TRUE(IsMainMenu(menu));
    EXPECT_EQ(menu.mode(), Screen::Mode::Graphics);
    EXPECT_EQ(menu.shownPixel(5, 5), 12);
    EXPECT_EQ(menu.shownPixel(7, 5), 14);
    EXPECT_EQ(TextAt(menu, 20, 38, 8), "C:\\work ");  // the shell's change of directory shows
}

TEST(DosShell, KeyDuringThePauseStartsTheInterpreterAndIsTypedAtItsPrompt) {
    const RunResult run = RunOnC(Keys("*") + Keys("exit\r") + Keys("q"));
    ASSERT_TRUE(run.ended);
    // The script has no Delay, so the e of "exit" arrives during the pause. It must both cut the
    // pause short, which keeps the run under 18 ticks, and reach the prompt as a letter; if it
    // were swallowed, the shell would get "xit" and not end.
    EXPECT_LT(run.ticks, 18u);
    EXPECT_TRUE(IsMainMenu(*run.last));
}

TEST(ShowMemory, ShowsTheReportAndWaitsAtRowTwentyThree) {
    const RunResult run = RunOnC(Keys("t") + Keys("\x1b") + Keys("q"));
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.commands, std::vector<std::string>{"c:\\dos\\mem"});
    const Screen* report = FirstScreenWith(run, "HIT ANY KEY TO CONTINUE");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->mode(), Screen::Mode::Graphics);
    EXPECT_EQ(TextAt(*report, 23, 30, 23), "HIT ANY KEY TO CONTINUE");
    EXPECT_EQ(report->cell(23, 30).fg, 11);
    EXPECT_EQ(report->cell(23, 30).bg, 1);
    EXPECT_NE(AllText(*report).find("memory"), std::string::npos) << AllText(*report);
    EXPECT_TRUE(IsMainMenu(*run.last));
}

struct NotesText {
    int row;
    int column;
    int fg;
    const char* text;
};

TEST(ShowNotes, ShowsTheFramedNotesAndLeavesOnAnyKeyWithoutPassingItOn) {
    const RunResult run = RunOnC(Keys("n") + Keys("q") + Keys("q"));
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.keyWaits, 3);  // the q at the notes is not the menu's
    // The waits are menu, notes, menu, so index 1 is the notes; the assertion on three waits comes
    // first to guard it.
    const Screen& notes = run.screens[1];
    const NotesText texts[] = {
        {10, 23, 11, " LHA vrs2.13 "},
        {11, 23, 11, " KESTRUN vrs2.1 "},
        {13, 10, 14, " Please refer to the documentation for LHA vrs2.13 on commands "},
        {14, 10, 15, " Enter the drive letter only and be aware of your path syntax."},
        {15, 10, 15, " To default to a directory just hit ENTER where applicable."},
        {16, 10, 15, " Get lha.exe with the (+) function "},
        {18, 10, 15, " If you don't get the lha.exe and it isn't in your default  "},
        {19, 10, 15, " directory, nothing is going to happen. "},
        {20, 10, 15, " To abort at any input, press F10 and then the enter key. "},
        {23, 30, 14, "HIT ANY KEY TO CONTINUE"},
    };
    for (const NotesText& t : texts) {
        EXPECT_EQ(TextAt(notes, t.row, t.column, static_cast<int>(std::string(t.text).size())), t.text) << t.row;
        // The colour is read one cell in, because the texts other than the last begin with a blank
        // and their first letter stands there.
        EXPECT_EQ(notes.cell(t.row, t.column + 1).fg, t.fg) << t.row;
        EXPECT_EQ(notes.cell(t.row, t.column + 1).bg, 1) << t.row;
    }
    // The rows between the text blocks must be blank over the full 80 columns.
    for (int row : {12, 17, 21, 22}) EXPECT_EQ(notes.rowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(notes.shownPixel(5, 5), 12);  // the menu's frame
    EXPECT_NE(notes.rowText(10).find("KESTRUN team"), std::string::npos);
}

}  // namespace
}  // namespace kestrun::testing

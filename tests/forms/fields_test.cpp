/*
 * Runs the field readers of the forms on their own, without the main menu, and judges them by the
 * value returned, the screens recorded and the way the routine was left. ReadField opens a form
 * and runs one reader on scripted keys. Tests that need other drives, another opening colour or a
 * look at the machine call RunRoutine themselves. BuiltPath and PassesShapeTest work on strings
 * alone and are called directly.
 */
#include "forms/fields.h"
#include "program/built_path.h"

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "tests/support/kestrun_run.h"

namespace kestrun::testing {
namespace {

constexpr Cell FieldCell{6, 22};

// The value stays empty if the reader is left early, so an empty value alone does not prove that
// an empty line was accepted.
struct FieldRun {
    std::string value;
    RunResult run;
};

// Runs one field reader on the blue form screen that OpenForm leaves.
FieldRun ReadField(KeyScript keys, const std::function<std::string(Machine&)>& read) {
    // The tree is destroyed when this function returns; a caller can look at the value and the
    // screens but no longer at the files.
    DriveTree tree;
    tree.Map('C', "c");
    tree.WriteFile("c/docs/notes.txt", "x");
    RunOptions options;
    options.keys = std::move(keys);
    FieldRun result;
    result.run = RunRoutine(tree, options, [&](Machine& machine) {
        OpenForm(machine, 14);
        result.value = read(machine);
    });
    return result;
}

// The text must stand exactly at the cell. The pointer leads into run.screens, so the run has to
// outlive it.
const Screen* ScreenShowing(const RunResult& run, const Hint& hint, Cell cell) {
    for (const Screen& screen : run.screens)
        if (TextAt(screen, cell.row, cell.column, static_cast<int>(hint.text.size())) == hint.text) return &screen;
    return nullptr;
}

// One kind of refusal: the reader gets the refused entry first and then "ok", which it must
// return.
struct HintCase {
    const char* name;
    Hint hint;
    std::string refused;  // typed first, then refused
    std::function<std::string(Machine&)> read;
};

TEST(FlashedHint, EachRefusalFlashesItsHintInItsColourWipesItsWidthAndAsksAgainThere) {
    const Cell hintCell{9, 30};
    const HintCase cases[] = {
        {"directory", DirectoryHint, "\\work",
         [&](Machine& m) { return ReadDirectoryField(m, FieldCell, DirectoryHint, hintCell); }},
        {"short directory", ShortDirectoryHint, "\\work",
         [&](Machine& m) { return ReadDirectoryField(m, FieldCell, ShortDirectoryHint, hintCell); }},
        {"name only", JustTheNameHint, "a\\b", [](Machine& m) { return ReadNameOnlyField(m, FieldCell); }},
        {"non-empty", GiveArchiveNameHint, "", [](Machine& m) { return ReadNonEmptyField(m, FieldCell); }},
        // The forms' own loops refuse with these two.
        {"existence", NoSuchFileHint, "gone.txt",
         [](Machine& m) {
             // The line read is dropped, so it counts as refused whatever it says; the value comes
             // from the line that FlashHintAndAskAgain reads next.
             ReadLineAt(m, FieldCell);
             return FlashHintAndAskAgain(m, NoSuchFileHint, FieldCell);
         }},
        {"shape", NameExtensionHint, "noext",
         [](Machine& m) {
             ReadLineAt(m, FieldCell);
             return FlashHintAndAskAgain(m, NameExtensionHint, FieldCell);
         }},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Directory hints are recognised by how their text begins and stand at a cell of their
        // own; the others are flashed over the field itself. A new directory hint with another
        // beginning would be looked for at the wrong cell.
        const Cell cell = c.hint.text.starts_with("directory") ? hintCell : FieldCell;
        // The refused entry is padded so that it reaches past the erase width.
        const std::string refused = c.refused.empty() ? "" : c.refused + std::string(30, 'q');
        // The delay lets the pause run out before "ok" is typed, so the wipe happens by itself and
        // not because of a key.
        const FieldRun field = ReadField(Keys(refused + "\r") + Delay(30) + Keys("ok\r"), c.read);
        EXPECT_EQ(field.value, "ok");

        const Screen* flashed = ScreenShowing(field.run, c.hint, cell);
        ASSERT_NE(flashed, nullptr);
        EXPECT_EQ(flashed->cell(cell.row, cell.column).fg, c.hint.colour);
        EXPECT_EQ(flashed->cell(cell.row, cell.column).bg, 1);

        // Asked again at the hint cell after the wipe: "? " there, blanks to the
        // erase width, and whatever lay beyond it untouched.
        const Screen& again = field.run.screens.back();
        // "? ok" fills four cells and blanks fill the rest. An erase width below 4 would make the
        // count negative, which turns into a huge size.
        EXPECT_EQ(TextAt(again, cell.row, cell.column, c.hint.eraseWidth),
                  "? ok" + std::string(c.hint.eraseWidth - 4, ' '));
        // The last wiped cell has the form's colour, so the blanks were not printed in the colour
        // of the hint.
        EXPECT_EQ(again.cell(cell.row, cell.column + c.hint.eraseWidth - 1).fg, 14);
        // Only a hint flashed over the field can have typed text beyond it, and the empty entry
        // left none.
        if (cell.row == FieldCell.row && !refused.empty()) {
            // The prompt takes the first two cells, so offsets in this string equal offsets from
            // the field's column. With an erase width of 20, for example, the characters from
            // offset 20 must still stand at column 42.
            const std::string typed = "? " + refused;
            EXPECT_EQ(TextAt(again, cell.row, cell.column + c.hint.eraseWidth, 3), typed.substr(c.hint.eraseWidth, 3));
        }
    }
}

TEST(FlashedHint, KeyTypedDuringThePauseEndsItAndIsTheFirstOfTheNewLine) {
    // The n both ends the pause and begins the new line; if the pause swallowed it, the value
    // would be ".txt".
    const FieldRun typed =
        ReadField(Keys("a\\b\r") + Keys("n.txt\r"), [](Machine& m) { return ReadNameOnlyField(m, FieldCell); });
    EXPECT_EQ(typed.value, "n.txt");
    EXPECT_LT(typed.run.ticks, 18u);

    const FieldRun enter = ReadField(Keys("\r") + Keys("\r") + Delay(30) + Keys("z\r"),
                                     [](Machine& m) { return ReadNonEmptyField(m, FieldCell); });
    EXPECT_EQ(enter.value, "z");  // Enter in the pause made one more empty line, refused again
}

TEST(DirectoryField, AcceptsEmptyAndInnerOrTrailingBackslashes) {
    for (const std::string entry : {"", "work\\", "work\\sub"}) {
        const FieldRun field = ReadField(
            Keys(entry + "\r"), [](Machine& m) { return ReadDirectoryField(m, FieldCell, DirectoryHint, FieldCell); });
        EXPECT_EQ(field.value, entry);
        // Each hint brings a pause that takes ticks, so none at all means that the entry was
        // accepted at once.
        EXPECT_EQ(field.run.ticks, 0u) << "no hint for " << entry;
    }
}

struct DriveCase {
    const char* name;
    DriveField field;
    std::string key;
    std::string value;    // the value handed on, when it returns
    std::string echo;     // at the cell, when it returns
    std::string unwound;  // else how the form left
    std::string endReport;
};

TEST(DriveField, FollowsItsSwitches) {
    // With all four switches on, x and Enter lead to the menu. With the first and third off, x is
    // tried as a drive letter and Enter fails the drive test with error 5. With all off there is
    // no test, and even 7 is accepted.
    const DriveField first{{5, 18}, 15, true, true, true, true};
    const DriveField right{{5, 59}, 14, false, true, false, true};
    const DriveField asHeld{{5, 59}, 14, false, false, false, false};
    // A letter without a drive resumes at the restart point, while a key that is no letter at all
    // ends the program with error 5.
    const DriveCase cases[] = {
        {"first, lower", first, "c", "c", "C", "", ""},
        {"first, upper held lower", first, "C", "c", "C", "", ""},
        {"first, x", first, "x", "", "", "ShowMainMenu", ""},
        {"first, X", first, "X", "", "", "ShowMainMenu", ""},
        {"first, Enter", first, "\r", "", "", "ShowMainMenu", ""},
        {"first, no such drive", first, "q", "", "", "ResumeAtRestart", ""},
        {"first, digit", first, "1", "", "", "EndTheProgram", "Error number: 5"},
        {"right, x is a drive", right, "x", "", "", "ResumeAtRestart", ""},
        {"right, as typed", right, "c", "c", "C", "", ""},
        {"right, Enter", right, "\r", "", "", "EndTheProgram", "Error number: 5"},
        {"no test, echo as held", asHeld, "7", "7", "7", "", ""},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        DriveTree tree;
        tree.Map('C', "c");
        tree.Map('D', "d");
        RunOptions options;
        options.keys = Keys(c.key) + Keys(" ");  // a key for the trap's pause
        std::string value;
        const RunResult run = RunRoutine(tree, options, [&](Machine& machine) {
            OpenForm(machine, 14);
            // D: plays the archiver's drive. Typing c must not leave C: current, which the check
            // of currentDirectory below would show.
            machine.MakeDriveCurrent("D");
            value = ReadDriveField(machine, c.field, "D");
            machine.ReadKey();  // look at the screen once more
        });
        EXPECT_EQ(run.unwound, c.unwound);
        EXPECT_EQ(run.endReport, c.endReport);
        // A reader that was left early never assigned the value and echoed nothing that could be
        // compared.
        if (!c.unwound.empty()) continue;
        EXPECT_EQ(value, c.value);
        // The underscore stood in its colour and the echo covers it in 14.
        const Screen& asked = run.screens.front();
        EXPECT_EQ(TextAt(asked, c.field.cell.row, c.field.cell.column, 1), "_");
        EXPECT_EQ(asked.cell(c.field.cell.row, c.field.cell.column).fg, c.field.underscoreColour);
        EXPECT_EQ(TextAt(*run.last, c.field.cell.row, c.field.cell.column, 1), c.echo);
        EXPECT_EQ(run.last->cell(c.field.cell.row, c.field.cell.column).fg, 14);
        EXPECT_EQ(run.currentDirectory.substr(0, 1), "D");  // the archiver's drive again
    }
}

TEST(FormOpening, ArmsTheTrapAndAbortKeyClearsToTheOpeningColourAndPrintsTheReturnLine) {
    for (const int colour : {14, 7}) {
        DriveTree tree;
        tree.Map('C', "c");
        RunOptions options;
        options.keys = Keys(" ");
        const RunResult run = RunRoutine(tree, options, [&](Machine& machine) {
            // Another trap is put in force first, so that finding the error trap afterwards proves
            // that OpenForm armed it.
            machine.ArmPrinterTrap();
            OpenForm(machine, colour);
            EXPECT_EQ(machine.trapInForce(), Machine::Trap::Error);
            EXPECT_EQ(machine.abortState(), Machine::AbortState::Armed);
            EXPECT_EQ(machine.console().foreground(), colour);
            PrintReturnLine(machine, colour == 7 ? 15 : 5);
            machine.ReadKey();
        });
        const int column = colour == 7 ? 15 : 5;
        EXPECT_EQ(run.last->background(), 1);
        EXPECT_EQ(TextAt(*run.last, 23, column, 43), "To return to main menu before input hit (x)");
        // The return line is in 14 even on the form opened in 7, so it does not take over the
        // opening colour.
        EXPECT_EQ(run.last->cell(23, column).fg, 14);
    }
}

TEST(BuiltPath, JoinsDriveDirectoryAndNameWithNothingChanged) {
    EXPECT_EQ(BuiltPath("c", "", "NOTES.TXT"), "c:\\NOTES.TXT");
    EXPECT_EQ(BuiltPath("C", "work\\src", "*.C"), "C:\\work\\src\\*.C");
    // A backslash is added after a directory even if it already ends in one, hence the two here,
    // and the blanks around the name are kept. An empty directory adds no second backslash, as in
    // c:\NOTES.TXT.
    EXPECT_EQ(BuiltPath("a", "dir\\", " x "), "a:\\dir\\\\ x ");
}

TEST(ShapeTest, NeedsADotAndNoBackslash) {
    EXPECT_TRUE(PassesShapeTest("a.txt"));
    EXPECT_TRUE(PassesShapeTest("A.B.C"));
    // The test looks only at the shape, so a wildcard passes.
    EXPECT_TRUE(PassesShapeTest("*.lzh"));
    EXPECT_FALSE(PassesShapeTest("readme"));
    EXPECT_FALSE(PassesShapeTest("dir\\a.txt"));
    EXPECT_FALSE(PassesShapeTest(""));
}

TEST(ExistenceTest, FindsOrdinaryFilesByWildcardAndRaisesSixtyFourForANameDosCannotTake) {
    DriveTree tree;
    tree.Map('C', "c");
    tree.WriteFile("c/docs/notes.txt", "x");
    std::filesystem::create_directories(tree.root() / "c/docs/sub.dir");
    RunOptions options;
    // Declared outside the routine, so the results gathered so far are still there when the last
    // call unwinds it.
    std::vector<bool> found;
    const RunResult run = RunRoutine(tree, options, [&](Machine& machine) {
        for (const char* name : {"notes.txt", "NOTES.TXT", "*.txt", "*.lzh", "sub.dir"})
            found.push_back(PassesExistenceTest(machine, "c", "docs", name));
        // This call must come last: error 64 ends the routine, and nothing after it would run.
        PassesExistenceTest(machine, "c", "docs", "a<b.txt");
    });
    EXPECT_EQ(found, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(run.unwound, "EndTheProgram");
    EXPECT_EQ(run.endReport, "Error number: 64");
}

}  // namespace
}  // namespace kestrun::testing

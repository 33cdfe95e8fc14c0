/*
 * Holds the building blocks the operation forms are put together from. A form calls OpenForm
 * first, so that the error trap and abort key are armed before anything is read, then paints and
 * reads its fields one after another. The checked fields loop until the answer passes, and
 * FlashHintAndAskAgain supplies the next answer for each of those loops. Leaving for the main menu
 * is an exception, so a form needs no code for it.
 */
#include "forms/fields.h"

#include "common/ascii_case.h"
#include "program/built_path.h"
#include "program/unwind.h"

namespace kestrun {

namespace {

constexpr int FormBackground = 1;
constexpr int EchoColour = 14;

// Enter arrives as "\r", so pressing it at a returning drive field leaves the form instead of
// giving an empty drive.
bool MeansReturnToMenu(const std::string& key) { return key == "x" || key == "X" || key == "\r"; }

}  // namespace

void OpenForm(Machine& machine, int openingColour) {
    machine.ArmErrorTrap();
    machine.ArmAbortKey();
    machine.SetColours(openingColour, FormBackground);
    machine.ClearScreen();
}

void PrintReturnLine(Machine& machine, int column) {
    machine.SetColours(EchoColour, FormBackground);
    machine.PlaceCursor(23, column);
    machine.Print("To return to main menu before input hit (x)");
}

std::string ReadDriveField(Machine& machine, const DriveField& field, const std::string& ArchiverDrive) {
    machine.PlaceCursor(field.cell.row, field.cell.column);
    machine.SetColours(field.underscoreColour, FormBackground);
    machine.Print("_");

    const std::string key = machine.ReadKey();
    const std::string value = field.holdsLowerCase ? LowerCased(key) : key;
    // This must come before the drive test, or an x meant as "return" would be tried as drive X.
    // Where returnsToMenu is false, x is a drive letter like the others.
    if (field.returnsToMenu && MeansReturnToMenu(key)) throw ShowMainMenu{};
    if (field.driveTest) {
        // A key that is not a letter raises 5, a letter without a drive 68;
        // either way the archiver's drive is current again afterwards.
        machine.MakeDriveCurrent(key);
        machine.MakeDriveCurrent(ArchiverDrive);
    }

    // The echo replaces the underscore and leaves 14 on 1 in force for the fields that follow.
    machine.SetColours(EchoColour, FormBackground);
    machine.PlaceCursor(field.cell.row, field.cell.column);
    machine.Print(field.echoUpperCase ? UpperCased(key) : value);
    return value;
}

std::string ReadLineAt(Machine& machine, Cell cell) {
    machine.PlaceCursor(cell.row, cell.column);
    return machine.PromptedLineInput();
}

// Just a leading backslash is refused: "\docs" is asked again, while "docs\old" and an empty
// answer pass. The first answer is read at cell, later ones at hintCell, which may differ.
std::string ReadDirectoryField(Machine& machine, Cell cell, const Hint& hint, Cell hintCell) {
    std::string value = ReadLineAt(machine, cell);
    while (!value.empty() && value.front() == '\\') value = FlashHintAndAskAgain(machine, hint, hintCell);
    return value;
}

// A backslash anywhere sends the name back, since the directory has its own field. An empty name
// passes.
std::string ReadNameOnlyField(Machine& machine, Cell cell) {
    std::string value = ReadLineAt(machine, cell);
    while (value.find('\\') != std::string::npos) value = FlashHintAndAskAgain(machine, JustTheNameHint, cell);
    return value;
}

std::string ReadNonEmptyField(Machine& machine, Cell cell) {
    std::string value = ReadLineAt(machine, cell);
    while (value.empty()) value = FlashHintAndAskAgain(machine, GiveArchiveNameHint, cell);
    return value;
}

// The new answer is returned unchecked; the caller's loop has to test it.
std::string FlashHintAndAskAgain(Machine& machine, const Hint& hint, Cell hintCell) {
    machine.PlaceCursor(hintCell.row, hintCell.column);
    machine.SetColours(hint.colour, FormBackground);
    machine.Print(hint.text);
    machine.Pause(1);  // a key ends it early and is read by the field asked again
    machine.SetColours(EchoColour, FormBackground);
    machine.PlaceCursor(hintCell.row, hintCell.column);
    // The width comes from the hint, not from its text: "JUST THE NAME" has 13 characters but 15
    // blanks are written. ReadLineAt then moves the cursor back to the start of the wiped stretch.
    machine.Print(std::string(hint.eraseWidth, ' '));
    return ReadLineAt(machine, hintCell);
}

// A blank would split the name in two on the archiver's command line.
bool PassesShapeTest(const std::string& name) {
    // "anyfile.ext" passes; "anyfile" fails for want of a dot and "my file.ext" for its blank.
    return name.find('.') != std::string::npos && name.find_first_of("\\ \t") == std::string::npos;
}

// An empty result from FindFirst means nothing was found. Drive and directory must have been read
// before the name can be tested.
bool PassesExistenceTest(Machine& machine, const std::string& drive, const std::string& dir, const std::string& name) {
    return !machine.FindFirst(BuiltPath(drive, dir, name)).empty();
}

}  // namespace kestrun

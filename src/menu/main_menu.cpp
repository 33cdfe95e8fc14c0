/*
 * Paints the main menu and turns one key into the start of an activity. MainMenu draws the frame,
 * the labels and the current directory, then passes to ChooseActivity, which reads keys until
 * StartActivity knows one. The archiver's drive and directory travel along by reference to the
 * activities that take them. When the activity returns, so does MainMenu, and the caller must call
 * it again for the next choice.
 */
#include "common/ascii_case.h"
#include "menu/fitted_text.h"
#include "program/labels.h"
#include "program/program.h"

namespace kestrun {

namespace {

// In painting order: later texts cover the cells of earlier ones (row 23).
constexpr Label MenuTexts[] = {
    {2, 32, 15, " KESTRUN "},
    {3, 28, 15, " SELECT ACTIVITY "},
    {8, 15, 14, " (a) "},
    {9, 15, 14, " (u) "},
    {10, 15, 14, " (m) "},
    {11, 15, 14, " (f) "},
    {12, 15, 14, " (d) "},
    {13, 15, 14, " (e) "},
    {14, 15, 14, " (p) "},
    {15, 15, 14, " (l) "},
    {16, 15, 14, " (s) "},
    {17, 15, 14, " (g) "},
    {8, 40, 14, " (b) "},
    {9, 40, 14, " (i) "},
    {10, 40, 14, " (x) "},
    {11, 40, 14, " (h) "},
    {12, 40, 14, " (*) "},
    {13, 40, 14, " (t) "},
    {14, 40, 14, " (n) "},
    {15, 40, 14, " (+) "},
    {16, 40, 14, " (q) "},
    {16, 45, 11, "quit"},
    {8, 20, 11, "add "},
    {9, 20, 11, "update"},
    {10, 20, 11, "move"},
    {11, 20, 11, "freshen"},
    {12, 20, 11, "delete"},
    {13, 20, 11, "extract"},
    {14, 20, 11, "print FILE"},
    {15, 20, 11, "list"},
    {16, 20, 11, "self extract"},
    {17, 20, 11, "get directory"},
    {8, 45, 11, "backup disk"},
    {9, 45, 11, "extract single file"},
    {10, 45, 11, "eXtract with pathnames"},
    {11, 45, 11, "hardcopy archive file list"},
    {12, 45, 11, "Dos Shell            "},
    {13, 45, 11, "total memory"},
    {14, 45, 11, "notes & instructions"},
    {15, 45, 13, "get LHA.EXE"},
    {20, 25, 11, "current dir: "},
};

// From column 38 up to the frame, which runs through column 80.
constexpr std::size_t CurrentDirectoryWidth = 79 - 38 + 1;

// The texts overlap and must be painted in this order: the first fills columns 25 to 31, the
// second starts at 31 and ends at 38, and the third starts at 37, over its two trailing blanks.
constexpr Label PressLine[] = {
    {23, 25, 15, " press "},
    {23, 31, 14, " (key)  "},
    {23, 37, 15, " for choice"},
};

// Starts the activity of a key; false for a key outside the table.
bool StartActivity(Machine& machine, const std::string& activity, std::string& ArchiverDrive,
                   std::string& ArchiverDir) {
    if (activity.size() != 1) return false;  // keys without a character
    // Only lower-case letters are listed, since ChooseActivity lowers the key first. Where keys
    // share a form, the form gets the key to tell them apart.
    switch (activity.front()) {
    case 'a':
    case 'u':
    case 'm': SourceForm(machine, activity); return true;
    case 'e':
    case 's':
    case 'b':
    case 'i': StorageForm(machine, activity, ArchiverDrive, ArchiverDir); return true;
    case 'd':
    case 'f': ArchiveForm(machine, activity); return true;
    case 'l':
    case 'p':
    case 'h': ListForm(machine, activity, ArchiverDrive, ArchiverDir); return true;
    case 'x': PathExtractForm(machine, activity); return true;
    case 'g': ShowDirectory(machine, ArchiverDrive, ArchiverDir); return true;
    case '+': FindArchiver(machine, ArchiverDrive, ArchiverDir); return true;
    case '*': DosShell(machine); return true;
    case 't': ShowMemory(machine); return true;
    case 'n': ShowNotes(machine); return true;
    // Nothing returns true here: if EndProgram came back, the default case would answer false and
    // another key would be read.
    case 'q': machine.EndProgram();
    default: return false;
    }
}

}  // namespace

void DrawFrame(Machine& machine) {
    machine.ClearScreen();
    machine.GraphicsScreen();
    machine.BoxOutline(5, 5, 635, 345, 14, 0xFFFF);
    // Has the same corners as the outline before it and so must come second, as must its
    // counterpart in the inner pair.
    machine.BoxOutline(5, 5, 635, 345, 12, 0xCCCC);
    machine.BoxOutline(7, 7, 633, 343, 14, 0xFFFF);
    machine.BoxOutline(7, 7, 633, 343, 12, 0xCCCC);
}

void MainMenu(Machine& machine, std::string& ArchiverDrive, std::string& ArchiverDir) {
    DrawFrame(machine);
    PaintLabels(machine, MenuTexts);
    machine.SetColours(15, 1);
    // The label "current dir: " starts at column 25 and is 13 cells long, so the path follows at
    // 38. It has 42 cells; a path of 50 characters shows "..." and its last 39.
    machine.PlaceCursor(20, 38);
    machine.Print(FittedFromTheEnd(machine.CurrentDirectory(), CurrentDirectoryWidth));
    PaintLabels(machine, PressLine);
    machine.SetColours(11, 1);  // the notes screen and the memory report start in these

    std::string activity;
    ChooseActivity(machine, activity, ArchiverDrive, ArchiverDir);
}

// Unknown keys are passed over without a message. The loop ends when an activity has run and
// returned, or when an exception from it unwinds to the main loop; `activity` then still holds the
// key.
void ChooseActivity(Machine& machine, std::string& activity, std::string& ArchiverDrive, std::string& ArchiverDir) {
    machine.ArmErrorTrap();
    do {
        activity = LowerCased(machine.ReadKey());
    } while (!StartActivity(machine, activity, ArchiverDrive, ArchiverDir));
}

}  // namespace kestrun

/*
 * Offers a listing of a drive and path the user types, then goes back to the archiver's location.
 * The machine has one current drive and directory, which the listing moves, so the closing
 * commands run whether the answer was y or not.
 */
#include "common/ascii_case.h"
#include "program/print_at.h"
#include "program/program.h"

namespace kestrun {

namespace {

void PrintHeading(Machine& machine) { PrintAt(machine, 2, 25, " KESTRUN - Orvello "); }

void ListChosenDirectory(Machine& machine) {
    machine.ClearScreen();
    PrintHeading(machine);
    PrintAt(machine, 6, 25, "enter a drive name ");
    PrintAt(machine, 6, 44, "_");
    const std::string drive = machine.ReadKey();
    machine.MakeDriveCurrent(drive);
    PrintAt(machine, 6, 44, UpperCased(drive));
    machine.PlaceCursor(7, 25);
    machine.Print("YOUR CURRENT DIRECTORY ", false);
    machine.Print(machine.CurrentDirectory());
    PrintAt(machine, 8, 25, "enter a pathname ");
    machine.PlaceCursor(8, 42);
    const std::string path = machine.WholeLineInput();

    machine.ClearScreen();
    machine.ChangeDirectory(drive + ":\\" + path);
    machine.SetColours(14, 0);
    // Asks for a wide listing, a page at a time, sorted by extension.
    machine.RunCommand("dir/w/p/oe");
    machine.Print("hit key to continue");
    machine.ReadKey();
}

}  // namespace

void ShowDirectory(Machine& machine, std::string& ArchiverDrive, std::string& ArchiverDir) {
    machine.ArmErrorTrap();
    machine.SetColours(14, 1);
    machine.ClearScreen();
    PrintHeading(machine);
    PrintAt(machine, 11, 20, " Would you like to see a directory");
    PrintAt(machine, 12, 20, "   of your source files? (y/n) ");
    if (LowerCased(machine.ReadKey()) == "y") ListChosenDirectory(machine);

    // The archiver's command lines count on its location being current.
    if (!ArchiverDrive.empty() || !ArchiverDir.empty()) {
        machine.RunCommand(ArchiverDrive + ":");
        machine.RunCommand("cd\\" + ArchiverDir);
    }
}

}  // namespace kestrun

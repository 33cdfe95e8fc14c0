#include "common/ascii_case.h"
#include "program/archiver_location.h"
#include "program/print_at.h"
#include "program/program.h"

namespace kestrun {

namespace {

// The framed question, asked until the answer is y or n.
std::string AskGetArchiver(Machine& machine) {
    for (;;) {
        machine.GraphicsScreen();
        machine.SetColours(14, 0);
        machine.Bell();
        machine.BoxOutline(149, 74, 451, 151, 14, 0xFFFF);
        machine.BoxOutline(149, 74, 451, 151, 12, 0xCCCC);
        machine.FilledBox(150, 75, 450, 150, 4);
        BannerText(machine, "GET LHA.EXE (y/n)? ", 8, 30, 11, 4);
        const std::string answer = LowerCased(machine.ReadKey());
        if (answer == "y" || answer == "n") return answer;
    }
}

void AnnounceArchiverPresent(Machine& machine) {
    machine.ClearScreen();
    machine.Tone(200, 18);
    PrintAt(machine, 10, 20, "LHA.EXE IS PRESENT");  // in the 14 on 0 of the question
    machine.Pause(1);
}

// Both fields take the typed values before they are tried, so a failure
// leaves them holding what the user typed.
void AskArchiverLocation(Machine& machine, std::string& ArchiverDrive, std::string& ArchiverDir) {
    machine.ClearScreen();
    machine.SetColours(11, 1);
    PrintAt(machine, 9, 10, "What Drive is the directory for LHA.exe on ?");
    PrintAt(machine, 9, 55, "_");
    ArchiverDrive = machine.ReadKey();
    machine.MakeDriveCurrent(ArchiverDrive);
    machine.PlaceCursor(10, 10);
    machine.Print("Your current directory is ", false);
    machine.Print(machine.CurrentDirectory());
    machine.SetColours(14, 1);
    PrintAt(machine, 9, 55, UpperCased(ArchiverDrive));
    do {
        machine.SetColours(11, 1);
        PrintAt(machine, 11, 10, "What directory and/or subdirectory is lha.exe in ? ");
        PrintAt(machine, 12, 10, "?");
        machine.SetColours(14, 1);
        machine.PlaceCursor(12, 12);
        ArchiverDir = machine.WholeLineInput();
    } while (ArchiverDir.empty());
    machine.Bell();
    machine.ChangeDirectory(ArchiverDrive + ":\\" + ArchiverDir);
    machine.SetColours(14, 1);
    machine.ClearScreen();
}

}  // namespace

void FindArchiver(Machine& machine, std::string& ArchiverDrive, std::string& ArchiverDir) {
    machine.ArmErrorTrap();
    machine.ClearScreen();
    if (AskGetArchiver(machine) == "n") return;
    if (!machine.FindFirst("lha.exe").empty()) {
        const ArchiverLocation found = LocationOfCurrentDirectory(machine);
        ArchiverDrive = found.ArchiverDrive;
        ArchiverDir = found.ArchiverDir;
        AnnounceArchiverPresent(machine);
    } else {
        AskArchiverLocation(machine, ArchiverDrive, ArchiverDir);
    }
}

void BannerText(Machine& machine, const std::string& text, int row, int column, int fg, int bg) {
    // A bar of full blocks in bg, then the glyphs XORed onto it: the glyph
    // pixels become bg ^ fg ^ bg = fg, the rest of each cell stays bg.
    machine.CellStringWrite(std::string(text.size(), '\xDB'), bg, row, column);
    machine.CellStringWrite(text, (fg ^ bg) + 128, row, column);
}

}  // namespace kestrun

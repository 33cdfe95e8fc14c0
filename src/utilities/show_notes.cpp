#include <string_view>

#include "menu/program.h"

namespace kestrun {

namespace {

struct NotesLine {
    int row;
    int column;
    int fg;  // on 1; 0 keeps the colours the main menu left in force
    std::string_view text;
};

constexpr NotesLine NotesLines[] = {
    {10, 23, 0, " LHA vrs2.13 (c) 2026 the KESTRUN team "},
    {11, 23, 0, " KESTRUN vrs2.1 (c) 2026 the KESTRUN team "},
    {13, 10, 14, " Please refer to the documentation for LHA vrs2.13 on commands "},
    {14, 10, 15, " Enter the drive letter only and be aware of your path syntax."},
    {15, 10, 15, " To default to a directory just hit ENTER where applicable."},
    {16, 10, 15, " Get lha.exe with the (+) function "},
    {18, 10, 15, " If you don't get the lha.exe and it isn't in your default  "},
    {19, 10, 15, " directory, nothing is going to happen. "},
    {20, 10, 15, " To abort at any input, press F10 and then the enter key. "},
    {23, 30, 14, "HIT ANY KEY TO CONTINUE"},
};

}  // namespace

void ShowNotes(Machine& machine) {
    DrawFrame(machine);
    for (const NotesLine& line : NotesLines) {
        if (line.fg != 0) machine.SetColours(line.fg, 1);
        machine.PlaceCursor(line.row, line.column);
        machine.Print(line.text);
    }
    machine.ReadKey();
}

}  // namespace kestrun

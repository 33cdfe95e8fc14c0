/*
 * Shows one page of usage notes and holds it until a key is pressed. The texts, places and colours
 * all sit in one table, so a changed note needs no change to the painting code.
 */
#include "program/labels.h"
#include "program/program.h"

namespace kestrun {

namespace {

// The two credit lines stand in the 11 on 1 that the main menu leaves.
constexpr Label NotesLines[] = {
    {10, 23, 11, " LHA vrs2.13 (c) 2026 the KESTRUN team "},
    {11, 23, 11, " KESTRUN vrs2.1 (c) 2026 the KESTRUN team "},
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
    // The frame goes first so that the labels are painted over it, not under it.
    DrawFrame(machine);
    PaintLabels(machine, NotesLines);
    // The key is dropped, so it cannot pick anything from a menu; 14 on 1, the last label's
    // colours, stay in force.
    machine.ReadKey();
}

}  // namespace kestrun

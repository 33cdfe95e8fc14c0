#include "program/program.h"

namespace kestrun {

void DosShell(Machine& machine) {
    machine.TextScreen();
    machine.ClearScreen();
    machine.Print("type exit to exit");
    machine.Pause(1);
    machine.RunCommand("");  // the interpreter for the user, until exit
}

void ShowMemory(Machine& machine) {
    machine.ClearScreen();
    machine.RunCommand("c:\\dos\\mem");
    machine.PlaceCursor(23, 30);
    machine.Print("HIT ANY KEY TO CONTINUE");
    machine.ReadKey();
}

}  // namespace kestrun

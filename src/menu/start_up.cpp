#include "program/archiver_location.h"
#include "program/program.h"
#include "program/unwind.h"

namespace kestrun {

namespace {

void StartUp(Machine& machine, ArchiverLocation& location) {
    machine.ArmAbortKey();
    if (!machine.FindFirst("lha.exe").empty()) location = LocationOfCurrentDirectory(machine);
}

// The program's only loop. An activity that ends returns here, and so does
// every unwinding, so the stack stays flat however long the program runs.
[[noreturn]] void RunMainLoop(Machine& machine, ArchiverLocation& location) {
    bool restart = true;
    for (;;) {
        try {
            if (restart)
                Restart(machine, location);
            else
                MainMenu(machine, location.ArchiverDrive, location.ArchiverDir);
            restart = false;
        } catch (const ShowMainMenu&) {
            restart = false;  // the abort key keeps the colours it found
        } catch (const AbortTaken&) {
            restart = false;
        } catch (const ResumeAtRestart&) {
            restart = true;
        } catch (const ActivityAbandoned&) {
            restart = true;
        }
    }
}

}  // namespace

int RunKestrun(Machine& machine) {
    machine.SetTrapHandlers([&machine](int number) { return ErrorTrap(machine, number); },
                            [&machine](int number) { return PrinterTrap(machine, number); });
    ArchiverLocation& location = ProgramArchiverLocation();
    location = {};
    try {
        StartUp(machine, location);
        RunMainLoop(machine, location);
    } catch (const EndTheProgram&) {}
    return 0;
}

void Restart(Machine& machine, ArchiverLocation& location) {
    machine.SetColours(14, 1);
    MainMenu(machine, location.ArchiverDrive, location.ArchiverDir);
}

}  // namespace kestrun

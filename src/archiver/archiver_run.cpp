/*
 * Runs one archiver command and holds its output on the screen until a key when asked to or after
 * an unexpected failure; it then leaves by throwing ShowMainMenu.
 */
#include "archiver/archiver_run.h"
#include "program/unwind.h"

namespace kestrun {

void WaitForKey(Machine& machine, std::string_view prompt) {
    machine.PlaceCursor(23, 20);
    machine.Print("");
    machine.Print(prompt);
    machine.ReadKey();
}

void RunArchiverLine(Machine& machine, const std::string& line, std::string_view keyPrompt,
                     const std::string& ArchiverDrive, bool failureExpected) {
    machine.ArmErrorTrap();
    machine.Bell();
    machine.ClearScreen();
    const int exitCode = machine.RunCommand(line);
    if (!keyPrompt.empty()) {
        WaitForKey(machine, keyPrompt);
    } else if (exitCode != 0 && !failureExpected) {
        WaitForKey(machine, ContinuePrompt);
    }
    // Has to come before the throw, since control does not return to the caller.
    machine.MakeDriveCurrent(ArchiverDrive);
    throw ShowMainMenu{};
}

}  // namespace kestrun

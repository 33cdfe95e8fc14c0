#include "archiver/command_lines.h"
#include "common/ascii_case.h"
#include "program/program.h"
#include "program/unwind.h"

namespace kestrun {

void PrintDir(Machine& machine, std::string& activity, const std::string& archiveDrive, const std::string& archiveDir,
              const std::string& archiveName, const std::string& /*ArchiverDrive*/,
              const std::string& /*ArchiverDir*/) {
    machine.ArmPrinterTrap();
    machine.Bell();
    // A hardcopy of the listing is the list command sent to the printer.
    if (LowerCased(activity) == "h") activity.assign(1, 'l');
    const std::string line = PrinterCommandLine(activity, archiveDrive, archiveDir, archiveName);
    machine.ClearScreen();
    machine.PlaceCursor(12, 30);
    machine.Print("...working...");
    machine.RunCommand(line);
    machine.Pause(1);
    throw ShowMainMenu{};
}

}  // namespace kestrun

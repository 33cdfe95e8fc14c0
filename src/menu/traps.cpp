#include <map>
#include <string>

#include "program/program.h"
#include "program/unwind.h"

namespace kestrun {

namespace {

// The numbers ErrorTrap knows and shows a message for before the main menu.
const std::map<int, std::string_view>& RestartMessages() {
    static const std::map<int, std::string_view> messages{
        {error_number::DeviceIoError, "Disk I/O error: possibly bad disk media"},
        {error_number::DeviceUnavailable, "Please use an existing drive."},
        {error_number::PathFileAccessError, "You probably specified a file instead of a directory"},
        {error_number::PathNotFound, "INVALID PATH"},
    };
    return messages;
}

// The error line as the screen shows it, without its trailing blank.
std::string ErrorLine(int number) {
    return std::string("Error number:") + (number < 0 ? "-" : " ") + std::to_string(number < 0 ? -number : number);
}

[[noreturn]] void EndFromTrap(Machine& machine, std::string errorLine) {
    machine.SetEndReport(std::move(errorLine), true);
    throw EndTheProgram{};
}

}  // namespace

// The traps run in place of the failing step, on the console itself: they
// raise nothing, and a failure inside them could not be trapped again.
Machine::TrapOutcome ErrorTrap(Machine& machine, int number) {
    TrapConsole& console = machine.trapConsole();
    console.ClearScreen();
    console.SetColours(14, 4);
    console.Print("\a", true);
    console.ClearScreen();
    console.PlaceCursor(11, 25);
    console.Print("Error number:", false);
    console.PrintNumber(number, true);

    if (const auto message = RestartMessages().find(number); message != RestartMessages().end()) {
        console.PlaceCursor(12, 25);
        console.Print(message->second, true);
        console.Tone(50, 36);
        console.Pause(2);  // a key ends it and is the main menu's next key
        throw ResumeAtRestart{};
    }
    if (number == error_number::DiskNotReady) {
        console.PlaceCursor(12, 25);
        console.Print("Please put a disk in the drive and press a key, or", true);
        console.Print("press Enter to abort:", true);
        if (console.ReadKey() == "\r") EndFromTrap(machine, ErrorLine(number));
        return Machine::TrapOutcome::RunStepAgain;
    }
    EndFromTrap(machine, ErrorLine(number));
}

Machine::TrapOutcome PrinterTrap(Machine& machine, int number) {
    TrapConsole& console = machine.trapConsole();
    console.Print("*********", false);
    console.Print("\a", true);
    console.Print("Error number:", false);
    console.PrintNumber(number, false);
    console.Print("in subprogram PrintDir", true);
    EndFromTrap(machine, ErrorLine(number) + " in subprogram PrintDir");
}

}  // namespace kestrun

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console/host.h"
#include "platform/dos/dos_errors.h"
#include "platform/machine_files.h"
#include "platform/trap_console.h"

namespace kestrun {

class Console;
class Dos;
class Shell;

// What the machine raises past the program's steps, for the program's main
// loop to act on.
struct AbortTaken {};         // the abort key was taken between two steps
struct ActivityAbandoned {};  // the trap in force gave up the failing step

// The machine the program runs on. Every operation is one step: it first
// takes a pending F10 abort, then runs, and hands a failure to the trap in
// force, which runs the step again or unwinds.
class Machine {
public:
    Machine(Host& host, Dos dos);
    ~Machine();
    // The console, DOS and interpreter refer to each other inside.
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Console steps.
    void GraphicsScreen();
    void TextScreen();
    void ClearScreen();
    void SetColours(int fg, int bg);
    void PlaceCursor(int row, int column);
    void Print(std::string_view text, bool endLine = true);
    void PrintNumber(long value, bool endLine);
    std::string ReadKey();
    std::string PromptedLineInput();
    std::string WholeLineInput();
    void Pause(int seconds);
    void Tone(int hertz, int ticks);
    void Bell();
    void BoxOutline(int x1, int y1, int x2, int y2, int colour, std::uint16_t style = 0xFFFF);
    void FilledBox(int x1, int y1, int x2, int y2, int colour);
    void CellStringWrite(std::string_view text, int attribute, int row, int column);

    // DOS steps.
    // Returns the exit code of the program the line ran.
    int RunCommand(std::string_view command);
    void MakeDriveCurrent(std::string_view drive);
    void ChangeDirectory(std::string_view path);
    std::string CurrentDirectory(std::string_view drive = {});
    std::string FindFirst(std::string_view pattern);
    [[noreturn]] void EndProgram();

    // Traps and the abort key.
    enum class Trap { None, Error, Printer };
    enum class TrapOutcome { RunStepAgain, Unwound };
    using TrapHandler = std::function<TrapOutcome(int number)>;
    void SetTrapHandlers(TrapHandler errorTrap, TrapHandler printerTrap);
    void ArmErrorTrap();
    void ArmPrinterTrap();
    Trap trapInForce() const { return trap_; }

    enum class AbortState { Off, Armed, Suspended };
    void ArmAbortKey();
    AbortState abortState() const { return abortState_; }
    bool abortPending() const { return abortPending_; }

    // What the user should read on the restored terminal after the end: the
    // error line of a trap that ended the program, or the report of a
    // failure that came before any trap was armed. Empty after a plain quit.
    // `onScreen`: the screen shows it already (a trap printed it there).
    void SetEndReport(std::string report, bool onScreen = false);
    const std::string& endReport() const { return endReport_; }
    bool endReportOnScreen() const { return endReportOnScreen_; }
    // Whether the program ended on a failure before its main menu was ready,
    // that is before it ever started: its caller then reports a failed start.
    bool failedToStart() const { return failedToStart_; }

    // What the program may use besides the steps: the file steps of a copy,
    // and the console for the traps.
    MachineFiles& files() { return files_; }
    TrapConsole& trapConsole() { return trapConsole_; }

    // The parts themselves, for the host's entry and for tests; the program
    // cannot use them, as it includes no header of theirs.
    Console& console() { return *console_; }
    Dos& dos() { return *dos_; }
    Shell& shell() { return *shell_; }

private:
    template <class Operation>
    auto Step(Operation operation) -> decltype(operation());
    void TakePendingAbort();
    void PressF10();
    TrapOutcome HandFailureToTrap(int number);

    std::unique_ptr<Console> console_;
    std::unique_ptr<Dos> dos_;
    std::unique_ptr<Shell> shell_;
    MachineFiles files_;
    TrapConsole trapConsole_;
    Trap trap_ = Trap::None;
    TrapHandler errorTrap_;
    TrapHandler printerTrap_;
    AbortState abortState_ = AbortState::Off;
    bool abortPending_ = false;
    std::string endReport_;
    bool endReportOnScreen_ = false;
    bool failedToStart_ = false;
};

}  // namespace kestrun

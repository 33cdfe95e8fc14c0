/*
 * Runs the console, DOS and shell operations as steps that can be aborted or retried. F10 only
 * sets a flag through the console's hook, and Step turns it into an exception at the edges of an
 * operation. A TrapError goes to the handler chosen by trap_, which either has the step run again
 * or leaves it by an exception. Handlers must be set before a trap is relied on, since an armed
 * trap with an empty handler ends the program like no trap at all.
 */
#include "platform/machine.h"

#include <type_traits>
#include <utility>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/shell/shell.h"

namespace kestrun {

// The shell, the file steps and the trap console are built from the console and DOS, so those two
// must stay declared before them in the class.
Machine::Machine(Host& host, Dos dos)
    : console_(std::make_unique<Console>(host)),
      dos_(std::make_unique<Dos>(std::move(dos))),
      shell_(std::make_unique<Shell>(*console_, *dos_)),
      files_(*dos_),
      trapConsole_(*console_) {
    // The hook captures `this`, so the machine must keep its address; the deleted copy operations
    // also rule out moving it.
    console_->SetF10Hook([this] { PressF10(); });
}

// Defined here because the unique_ptr members need the complete Console, Dos and Shell, which the
// header only declares.
Machine::~Machine() = default;

void Machine::PressF10() {
    // Off: the key means nothing yet. Armed or suspended: one press is held,
    // and only the armed state acts on it.
    if (abortState_ != AbortState::Off) abortPending_ = true;
}

// The state is suspended before the throw, so steps run while the abort is being handled are not
// aborted in turn. A further F10 is held until ArmAbortKey.
void Machine::TakePendingAbort() {
    if (abortState_ != AbortState::Armed || !abortPending_) return;
    abortPending_ = false;
    abortState_ = AbortState::Suspended;
    throw AbortTaken{};
}

// A press held while suspended is taken right here: the call then throws AbortTaken and leaves the
// key suspended again.
void Machine::ArmAbortKey() {
    abortState_ = AbortState::Armed;
    TakePendingAbort();
}

void Machine::SetTrapHandlers(TrapHandler errorTrap, TrapHandler printerTrap) {
    errorTrap_ = std::move(errorTrap);
    printerTrap_ = std::move(printerTrap);
}

// One trap is in force at a time: arming either replaces the other, and nothing sets it back to
// None.
void Machine::ArmErrorTrap() { trap_ = Trap::Error; }
void Machine::ArmPrinterTrap() { trap_ = Trap::Printer; }

void Machine::SetEndReport(std::string report, bool onScreen) {
    endReport_ = std::move(report);
    endReportOnScreen_ = onScreen;
}

Machine::TrapOutcome Machine::HandFailureToTrap(int number) {
    const TrapHandler* handler = nullptr;
    if (trap_ == Trap::Error) handler = &errorTrap_;
    if (trap_ == Trap::Printer) handler = &printerTrap_;
    if (handler == nullptr || !*handler) {
        endReport_ = "KESTRUN stopped before its main menu was ready: error number " + std::to_string(number);
        failedToStart_ = true;
        throw EndTheProgram{};
    }
    // The handler may also throw, and its exception then leaves the step in place of
    // ActivityAbandoned.
    const TrapOutcome outcome = (*handler)(number);
    // A handler that neither retries nor throws still abandons the step.
    if (outcome == TrapOutcome::Unwound) throw ActivityAbandoned{};
    return outcome;
}

// The abort is taken on both sides of a step: before it, so that nothing
// more runs, and after it, so that the value an input delivered is not used.
template <class Operation>
auto Machine::Step(Operation operation) -> decltype(operation()) {
    // Each retry starts the operation afresh with the same arguments, after another look at the
    // abort key, so an armed F10 gets the user out of a step that keeps failing.
    for (;;) {
        TakePendingAbort();
        try {
            if constexpr (std::is_void_v<decltype(operation())>) {
                operation();
                TakePendingAbort();
                return;
            } else {
                // If F10 was pressed during the operation, the throw below discards this result,
                // such as a key just read.
                auto result = operation();
                TakePendingAbort();
                return result;
            }
        } catch (const TrapError& error) {
            HandFailureToTrap(error.number);  // returns only to run the step again
        }
    }
}

void Machine::GraphicsScreen() {
    Step([&] { console_->GraphicsScreen(); });
}
void Machine::TextScreen() {
    Step([&] { console_->TextScreen(); });
}
void Machine::ClearScreen() {
    Step([&] { console_->ClearScreen(); });
}
void Machine::SetColours(int fg, int bg) {
    Step([&] { console_->SetColours(fg, bg); });
}
void Machine::PlaceCursor(int row, int column) {
    Step([&] { console_->PlaceCursor(row, column); });
}
void Machine::Print(std::string_view text, bool endLine) {
    Step([&] { console_->Print(text, endLine); });
}
void Machine::PrintNumber(long value, bool endLine) {
    Step([&] { console_->PrintNumber(value, endLine); });
}
std::string Machine::ReadKey() {
    return Step([&] { return console_->ReadKey(); });
}
std::string Machine::PromptedLineInput() {
    return Step([&] { return console_->PromptedLineInput(); });
}
std::string Machine::WholeLineInput() {
    return Step([&] { return console_->WholeLineInput(); });
}
void Machine::Pause(int seconds) {
    Step([&] { console_->Pause(seconds); });
}
void Machine::Tone(int hertz, int ticks) {
    Step([&] { console_->Tone(hertz, ticks); });
}
void Machine::Bell() {
    Step([&] { console_->Bell(); });
}

void Machine::BoxOutline(int x1, int y1, int x2, int y2, int colour, std::uint16_t style) {
    Step([&] { console_->BoxOutline(x1, y1, x2, y2, colour, style); });
}

void Machine::FilledBox(int x1, int y1, int x2, int y2, int colour) {
    Step([&] { console_->FilledBox(x1, y1, x2, y2, colour); });
}

void Machine::CellStringWrite(std::string_view text, int attribute, int row, int column) {
    Step([&] { console_->CellStringWrite(text, attribute, row, column); });
}

// A retry runs the whole command line again, not only the part that failed.
int Machine::RunCommand(std::string_view command) {
    return Step([&] { return shell_->RunCommand(command); });
}
void Machine::MakeDriveCurrent(std::string_view drive) {
    Step([&] { dos_->MakeDriveCurrent(drive); });
}
void Machine::ChangeDirectory(std::string_view path) {
    Step([&] { dos_->ChangeDirectory(path); });
}

std::string Machine::CurrentDirectory(std::string_view drive) {
    return Step([&] { return dos_->CurrentDirectory(drive); });
}

std::string Machine::FindFirst(std::string_view pattern) {
    return Step([&] { return dos_->FindFirst(pattern); });
}

// Not a step: a pending abort is not looked at and cannot take the place of the ending.
void Machine::EndProgram() { throw EndTheProgram{}; }

}  // namespace kestrun

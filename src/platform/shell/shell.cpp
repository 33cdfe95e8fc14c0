/*
 * Plays the command interpreter: it runs one command line, or prompts for lines until EXIT.
 * RunCommand checks that an interpreter can start, then calls Execute once or hands over to
 * RunInteractive, which calls it for each line. Execute settles redirections and opens the output,
 * RunWord chooses between a drive change, an internal command and a program, and RunProgram finds
 * and runs the built-in ones. Variables and programs are kept under upper-case names; PATH steers
 * the program search, and exitCode_ carries a program's result back to RunCommand.
 */
#include "platform/shell/shell.h"

#include <filesystem>
#include <memory>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/shell/builtin_programs.h"
#include "platform/shell/command_line.h"
#include "platform/shell/command_log.h"
#include "platform/shell/internal_commands.h"
#include "platform/shell/output.h"
#include "platform/shell/program_search.h"

namespace kestrun {
namespace {

// COMMAND.COM keeps the command tail "/C line" in 127 bytes.
constexpr std::size_t LongestCommand = 124;
constexpr const char* BuiltInInterpreter = "C:\\COMMAND.COM";

std::string FileName(std::string_view dosPath) {
    const std::size_t slash = dosPath.find_last_of("\\/:");
    return UpperCased(slash == std::string_view::npos ? dosPath : dosPath.substr(slash + 1));
}

}  // namespace

Shell::Shell(Console& console, Dos& dos) : console_(console), dos_(dos) {
    SetVariable("COMSPEC", BuiltInInterpreter);
    AddProgram("lha", RunLhaProgram);
    AddProgram("mem", RunMemProgram, "C:\\DOS");
}

void Shell::AddProgram(const std::string& name, Program program) { AddProgram(name, std::move(program), ""); }

void Shell::AddProgram(const std::string& name, Program program, const std::string& home) {
    // A second program of the same name replaces the first. The home is compared exactly with
    // FullDirectory's result, so it must be given in that form, such as "C:\DOS".
    programs_[UpperCased(name)] = KnownProgram{std::move(program), UpperCased(home)};
}

std::string Shell::Variable(std::string_view name) const {
    const std::string upper = UpperCased(name);
    for (const auto& [key, value] : variables_) {
        if (key == upper) return value;
    }
    return "";
}

void Shell::SetVariable(std::string_view name, std::string_view value) {
    const std::string upper = UpperCased(name);
    // The old entry goes first, so a changed variable moves to the end of the list and an empty
    // value just removes it.
    std::erase_if(variables_, [&upper](const auto& variable) { return variable.first == upper; });
    if (!value.empty()) variables_.emplace_back(upper, std::string(value));
}

int Shell::RunCommand(std::string_view command) {
    // "/C " takes 3 of the 127 bytes and leaves 124. A refused command throws before it is logged
    // or exitCode_ is reset.
    if (command.size() > LongestCommand || !InterpreterCanStart()) throw TrapError{error_number::IllegalFunctionCall};
    LogCommand(command);
    exitCode_ = 0;
    if (command.empty()) {
        RunInteractive();
        return 0;
    }
    Execute(command);
    return exitCode_;
}

// The interpreter COMSPEC names: the built-in one at C:\COMMAND.COM, or a
// COMMAND.COM file elsewhere, which stands for it. Any other program cannot
// be an interpreter here, and one that is not there cannot start.
bool Shell::InterpreterCanStart() {
    std::string comspec = Variable("COMSPEC");
    // Without COMSPEC the root of the current drive is tried: on C: that is the built-in
    // interpreter, elsewhere a real file is needed.
    if (comspec.empty()) comspec = "\\COMMAND.COM";
    if (FileName(comspec) != "COMMAND.COM") return false;
    // Cuts off the 11 characters of COMMAND.COM, which the test above has shown to be there.
    const std::string directory = comspec.substr(0, comspec.size() - 11);
    const std::string full = FullDirectory(dos_, directory);
    // "C:\" has length 3 and brings its own backslash; "C:\DOS" needs one added. A directory that
    // cannot be told is "", which cannot match and leads to the file test.
    if (full + (full.size() > 3 ? "\\" : "") + "COMMAND.COM" == BuiltInInterpreter) return true;
    try {
        std::error_code ignored;
        return std::filesystem::is_regular_file(dos_.ToHost(comspec), ignored);
    } catch (const DosError&) {
        return false;
    }
}

void Shell::RunInteractive() {
    echo_ = true;  // every interpreter starts with its prompt shown
    ScreenOutput screen(console_);
    screen.Write("\r\nKESTRUN DOS Version 6.22\r\n");
    bool blankLineFirst = true;
    for (;;) {
        if (echo_) {
            std::string prompt;
            try {
                prompt = dos_.CurrentDirectory() + ">";
            } catch (const TrapError&) {
                prompt = "Current drive is no longer valid>";
            }
            screen.Write((blankLineFirst ? "\r\n" : "") + prompt);
        }
        const std::string line = console_.WholeLineInput();
        LogCommand(line);
        if (Execute(line)) return;
        blankLineFirst = !Trim(line).empty();
    }
}

bool Shell::Execute(std::string_view line) {
    const RedirectedLine parts = SplitRedirections(line);
    if (!parts.error.empty()) {
        Say(parts.error);
        return false;
    }
    if (parts.pipe) {
        Say("Pipes are not available on this machine");
        return false;
    }
    const CommandWord word = SplitCommandWord(parts.command, IsInternalCommand);
    // A line without a command word ends before a target of ">" is opened, so no file is created
    // or emptied.
    if (word.name.empty()) return false;
    // True tells RunInteractive to stop. EXIT is tested before the output is opened, so its ">"
    // target is left alone.
    if (UpperCased(word.name) == "EXIT") return true;
    if (parts.input && !parts.input->empty()) {
        Say("Input redirection is not available on this machine");
        return false;
    }
    std::unique_ptr<Output> out;
    if (parts.output) {
        std::string error;
        out = OpenRedirection(console_, dos_, parts.output->target, parts.output->append, error);
        if (!out) {
            Say(error);
            return false;
        }
    } else {
        out = std::make_unique<ScreenOutput>(console_);
    }
    // The output is destroyed on return, so a file is closed and a printer job sent before the
    // next prompt.
    RunWord(parts.command, *out);
    return false;
}

void Shell::RunWord(std::string_view line, Output& out) {
    if (IsDriveChange(line)) {
        CommandContext context{*this, console_, dos_, Trim(line), out};
        RunInternal(ChangeDriveCommand, context);
        return;
    }
    const CommandWord word = SplitCommandWord(line, IsInternalCommand);
    // Internal names are tried before the program search, so a file called DIR.COM does not run
    // for "dir".
    if (const InternalCommand command = FindInternalCommand(UpperCased(word.name))) {
        CommandContext context{*this, console_, dos_, word.tail, out};
        RunInternal(command, context);
        return;
    }
    if (!RunProgram(word.name, word.tail, out)) Say("Bad command or file name");
}

bool Shell::RunProgram(const std::string& name, const std::string& tail, Output& out) {
    // A program with an empty home, such as LHA, matches no directory and needs its bare name or a
    // file; MEM also answers to C:\DOS\MEM without a file.
    const KnownPrograms known{[this](const std::string& upper) { return programs_.count(upper) > 0; },
                              [this](const std::string& upper, const std::string& directory) {
                                  const auto program = programs_.find(upper);
                                  return program != programs_.end() && !program->second.home.empty() &&
                                         program->second.home == directory;
                              }};
    const FoundProgram found = SearchProgram(dos_, name, Variable("PATH"), known);
    if (!found.unrunnable.empty()) {
        Say("Cannot execute " + found.unrunnable);
        return true;
    }
    // False means that the word names nothing; a program that fails still counts as found, which
    // keeps RunWord from adding "Bad command or file name".
    if (found.known.empty()) return false;
    ProgramContext context{console_, dos_, tail, SplitArguments(tail),
                           [&out](std::string_view text) { out.Write(text); }};
    for (;;) {
        try {
            exitCode_ = programs_.at(found.known).run(context);
            return true;
        } catch (const DosError& error) {
            // A drive that is not ready asks, as during an internal command;
            // a retry runs the program again from its start.
            const bool notReady = error.code == dos_code::DriveNotReady;
            // Declining the retry ends the program with exit code 1 and no further message.
            if (notReady && AskAbortRetryFail(console_, dos_.currentDrive())) continue;
            if (!notReady) Say(MessageForDosError(error.code));
            exitCode_ = 1;
            return true;
        }
    }
}

void Shell::Say(std::string_view message) {
    ScreenOutput screen(console_);
    screen.Write(message);
    screen.Write("\r\n");
}

}  // namespace kestrun

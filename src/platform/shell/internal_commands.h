#pragma once
#include <string>
#include <string_view>

namespace kestrun {

class Console;
class Dos;
class Output;
class Shell;

// What an internal command works with: the line after its name, where its
// output goes, and the machine.
struct CommandContext {
    Shell& shell;
    Console& console;
    Dos& dos;
    std::string tail;
    Output& out;
    char driveInUse = 0;  // the drive a "Not ready" is about, set as paths are resolved

    // One line of standard output, CR LF added.
    void Line(std::string_view text) const;
    // An error message, on the screen whatever the redirection, as DOS's own are.
    void Say(std::string_view message) const;
    // Remembers the drive a path is on, for a "Not ready" message about it.
    void NoteDrive(std::string_view dosPath);
};

using InternalCommand = void (*)(CommandContext&);

// The command of an upper-case name ("DIR", "CD"), or null. EXIT is
// recognised here but ended by the interpreter itself.
InternalCommand FindInternalCommand(std::string_view upperName);
bool IsInternalCommand(std::string_view upperName);

// A drive letter with a colon and nothing else ("C:", "a:").
bool IsDriveChange(std::string_view line);

// Runs an internal command, asking "Abort, Retry, Fail?" when a drive is
// not ready, and turning other DOS failures into DOS's words.
void RunInternal(InternalCommand command, CommandContext& context);

// The commands, one concern to a file.
void ChangeDriveCommand(CommandContext& context);  // the tail holds "C:"
void ChdirCommand(CommandContext& context);
void MkdirCommand(CommandContext& context);
void RmdirCommand(CommandContext& context);
void DirCommand(CommandContext& context);
void TypeCommand(CommandContext& context);
void CopyCommand(CommandContext& context);
void DelCommand(CommandContext& context);
void RenCommand(CommandContext& context);
void EchoCommand(CommandContext& context);
void ClsCommand(CommandContext& context);
void SetCommand(CommandContext& context);
void PathCommand(CommandContext& context);
void VerCommand(CommandContext& context);

// The words of this DOS for a DOS code of the file services; "General
// failure" for a code it has no words for.
std::string MessageForDosError(int code);

// DOS's critical-error question for a drive that is not ready: "Not ready
// reading drive D", then "Abort, Retry, Fail?" until one of the three is
// pressed. True when the user asks to retry.
bool AskAbortRetryFail(Console& console, char drive);

}  // namespace kestrun

/*
 * Looks up the shell's internal commands by name, runs them, and turns the failures they throw
 * into messages or the critical-error question. Shell::RunWord gets a function from
 * FindInternalCommand and passes it to RunInternal with a CommandContext. The command may record a
 * drive with NoteDrive, and that drive is the one RunInternal names when it catches a not-ready
 * error. Names are compared exactly, so callers upper-case them first.
 */
#include "platform/shell/internal_commands.h"

#include <cctype>
#include <utility>

#include "common/ascii_case.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_listing.h"
#include "platform/shell/output.h"

namespace kestrun {
namespace {

// Gives EXIT a table entry, so that IsInternalCommand accepts the word; Shell::Execute returns on
// EXIT before RunWord could call this.
void ExitCommand(CommandContext&) {}

const std::pair<const char*, InternalCommand> Commands[] = {
    {"CD", ChdirCommand},   {"CHDIR", ChdirCommand}, {"MD", MkdirCommand},  {"MKDIR", MkdirCommand},
    {"RD", RmdirCommand},   {"RMDIR", RmdirCommand}, {"DIR", DirCommand},   {"TYPE", TypeCommand},
    {"COPY", CopyCommand},  {"DEL", DelCommand},     {"ERASE", DelCommand}, {"REN", RenCommand},
    {"RENAME", RenCommand}, {"ECHO", EchoCommand},   {"CLS", ClsCommand},   {"SET", SetCommand},
    {"PATH", PathCommand},  {"VER", VerCommand},     {"EXIT", ExitCommand},
};

// What the services report, in the words of this DOS.
constexpr std::pair<int, std::string_view> DosErrorMessages[] = {
    {dos_code::FileNotFound, "File not found"},
    {dos_code::PathNotFound, "Path not found"},
    {dos_code::TooManyOpenFiles, "Too many open files"},
    {dos_code::AccessDenied, "Access denied"},
    {dos_code::InvalidDrive, "Invalid drive specification"},
    {dos_code::DriveNotReady, "Drive not ready"},
};

}  // namespace

void CommandContext::Line(std::string_view text) const {
    out.Write(text);
    out.Write("\r\n");
}

void CommandContext::Say(std::string_view message) const {
    ScreenOutput screen(console);
    screen.Write(message);
    screen.Write("\r\n");
}

void CommandContext::NoteDrive(std::string_view dosPath) {
    const bool namesDrive =
        dosPath.size() >= 2 && dosPath[1] == ':' && std::isalpha(static_cast<unsigned char>(dosPath[0]));
    // "a:\x" gives 'A'; a path without a drive letter counts as being on the drive that is current
    // at this moment.
    driveInUse = namesDrive ? AsciiUpper(dosPath[0]) : dos.currentDrive();
}

InternalCommand FindInternalCommand(std::string_view upperName) {
    for (const auto& [name, command] : Commands) {
        if (upperName == name) return command;
    }
    return nullptr;
}

bool IsInternalCommand(std::string_view upperName) { return FindInternalCommand(upperName) != nullptr; }

bool IsDriveChange(std::string_view line) {
    const std::string word = Trim(line);
    return word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
}

std::string MessageForDosError(int code) {
    for (const auto& [known, message] : DosErrorMessages) {
        if (known == code) return std::string(message);
    }
    return "General failure";
}

bool AskAbortRetryFail(Console& console, char drive) {
    ScreenOutput screen(console);
    screen.Write(std::string("\r\nNot ready reading drive ") + drive + "\r\n");
    for (;;) {
        screen.Write("Abort, Retry, Fail?");
        const std::string key = console.ReadKey();
        // An empty key or one of several bytes becomes 0, which is neither echoed nor an answer,
        // so the question is put again; 'r' counts as 'R' but is echoed as typed.
        const char answer = key.size() == 1 ? AsciiUpper(key[0]) : 0;
        if (answer >= ' ') screen.Write(std::string(1, key[0]));
        screen.Write("\r\n");
        if (answer == 'R') return true;
        if (answer == 'A' || answer == 'F') return false;
    }
}

// A drive that is not ready asks the critical-error question, and a retry
// runs the whole command again; any other failure is told in words.
void RunInternal(InternalCommand command, CommandContext& context) {
    for (;;) {
        try {
            command(context);
            return;
        } catch (const DosError& error) {
            if (error.code != dos_code::DriveNotReady) return context.Say(MessageForDosError(error.code));
        } catch (const TrapError& error) {
            // A trap for a disk that is not ready falls through to the question below, like
            // DriveNotReady above; any other trap ends the command as "General failure".
            if (error.number != error_number::DiskNotReady)
                return context.Say(MessageForDosError(dos_code::GeneralFailure));
        }
        // Zero means that no drive was noted before the failure. A retry reuses the same context,
        // so a drive noted earlier stays until it is noted anew.
        const char drive = context.driveInUse ? context.driveInUse : context.dos.currentDrive();
        if (!AskAbortRetryFail(context.console, drive)) return;
    }
}

}  // namespace kestrun

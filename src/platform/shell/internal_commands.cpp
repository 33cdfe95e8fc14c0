#include "platform/shell/internal_commands.h"

#include <cctype>
#include <utility>

#include "common/dos_error.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_listing.h"
#include "platform/shell/output.h"

namespace kestrun {
namespace {

void ExitCommand(CommandContext&) {}

const std::pair<const char*, InternalCommand> kCommands[] = {
    {"CD", ChdirCommand},   {"CHDIR", ChdirCommand}, {"MD", MkdirCommand},    {"MKDIR", MkdirCommand},
    {"RD", RmdirCommand},   {"RMDIR", RmdirCommand}, {"DIR", DirCommand},     {"TYPE", TypeCommand},
    {"COPY", CopyCommand},  {"DEL", DelCommand},     {"ERASE", DelCommand},   {"REN", RenCommand},
    {"RENAME", RenCommand}, {"ECHO", EchoCommand},   {"CLS", ClsCommand},     {"SET", SetCommand},
    {"PATH", PathCommand},  {"VER", VerCommand},     {"EXIT", ExitCommand},
};

// DOS's critical-error question; true when the user asks to retry.
bool AbortRetryFail(CommandContext& context) {
    const char drive = context.driveInUse ? context.driveInUse : context.dos.currentDrive();
    ScreenOutput screen(context.console);
    screen.Write(std::string("\r\nNot ready reading drive ") + drive + "\r\n");
    for (;;) {
        screen.Write("Abort, Retry, Fail?");
        const std::string key = context.console.ReadKey();
        const char answer = key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
        if (answer >= ' ') screen.Write(std::string(1, key[0]));
        screen.Write("\r\n");
        if (answer == 'R') return true;
        if (answer == 'A' || answer == 'F') return false;
    }
}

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
    const bool namesDrive = dosPath.size() >= 2 && dosPath[1] == ':' && std::isalpha(static_cast<unsigned char>(dosPath[0]));
    driveInUse = namesDrive ? static_cast<char>(std::toupper(static_cast<unsigned char>(dosPath[0]))) : dos.currentDrive();
}

InternalCommand FindInternalCommand(std::string_view upperName) {
    for (const auto& [name, command] : kCommands) {
        if (upperName == name) return command;
    }
    return nullptr;
}

bool IsInternalCommand(std::string_view upperName) { return FindInternalCommand(upperName) != nullptr; }

bool IsDriveChange(std::string_view line) {
    const std::string word = Trim(line);
    return word.size() == 2 && word[1] == ':' && std::isalpha(static_cast<unsigned char>(word[0]));
}

std::string MessageForDosError(int number) {
    switch (number) {
        case 2: return "File not found";
        case 3: return "Path not found";
        case 4: return "Too many open files";
        case 5: return "Access denied";
        case 8: return "Insufficient memory";
        case 15:
        case 68: return "Invalid drive specification";
        case 64:
        case 123: return "Invalid filename";
        case 70: return "Write protect error";
        default: return "General failure";
    }
}

void RunInternal(InternalCommand command, CommandContext& context) {
    for (;;) {
        try {
            command(context);
            return;
        } catch (const DosError& error) {
            if (!IsNotReady(error.number)) {
                context.Say(MessageForDosError(error.number));
                return;
            }
            if (!AbortRetryFail(context)) return;
        }
    }
}

}  // namespace kestrun

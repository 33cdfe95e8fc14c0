// Drive change, CD, MD and RD. Drive and directory changes live in Dos, so
// they outlast the command that made them.
#include <optional>

#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_listing.h"
#include "platform/shell/internal_commands.h"

namespace kestrun {
namespace {

// The one path a command takes; says what is wrong when there is none or more.
std::optional<std::string> OnePath(CommandContext& context, bool required) {
    const std::vector<std::string> words = SplitQuotedArguments(context.tail);
    if (words.size() > 1) {
        context.Say("Too many parameters - " + words[1]);
        return std::nullopt;
    }
    if (words.empty()) {
        if (required) context.Say("Required parameter missing");
        return required ? std::nullopt : std::optional<std::string>(std::string());
    }
    return words.front();
}

}  // namespace

void ChangeDriveCommand(CommandContext& context) {
    const std::string drive = Trim(context.tail).substr(0, 1);
    context.driveInUse = UpperCased(drive)[0];
    try {
        context.dos.MakeDriveCurrent(drive);
    } catch (const TrapError& error) {
        if (error.number == error_number::DiskNotReady) throw;
        context.Say(MessageForDosError(dos_code::InvalidDrive));
    }
}

void ChdirCommand(CommandContext& context) {
    const std::optional<std::string> path = OnePath(context, false);
    if (!path) return;
    try {
        if (path->empty() || IsDriveChange(*path)) {
            context.driveInUse = path->empty() ? context.dos.currentDrive() : UpperCased(*path)[0];
            context.Line(context.dos.CurrentDirectory(path->substr(0, 1)));
            return;
        }
        context.NoteDrive(*path);
        if (path->size() >= 2 && (*path)[1] == ':') context.dos.CurrentDirectory(path->substr(0, 1));  // no such drive
        context.dos.ChangeDirectory(*path);
    } catch (const TrapError& error) {
        if (error.number == error_number::DiskNotReady) throw;
        const bool missingDrive = error.number == error_number::DeviceUnavailable;
        context.Say(missingDrive ? MessageForDosError(dos_code::InvalidDrive) : std::string("Invalid directory"));
    }
}

// MD and RD: one path handed to a Dos service, its DOS code told in words.
void RunDirectoryService(CommandContext& context, int (Dos::*service)(std::string_view)) {
    const std::optional<std::string> path = OnePath(context, true);
    if (!path) return;
    context.NoteDrive(*path);
    const int code = RaiseIfNotReady((context.dos.*service)(*path));
    if (code == 0) return;
    if (code == dos_code::InvalidDrive) {
        context.Say(MessageForDosError(dos_code::InvalidDrive));
    } else if (service == &Dos::MakeDirectory) {
        context.Say("Unable to create directory");
    } else if (code == dos_code::CurrentDirectory) {
        context.Say("Attempt to remove current directory - " + *path);
    } else {
        context.Say("Invalid path, not directory,\r\nor directory not empty");
    }
}

void MkdirCommand(CommandContext& context) { RunDirectoryService(context, &Dos::MakeDirectory); }

void RmdirCommand(CommandContext& context) { RunDirectoryService(context, &Dos::RemoveDirectory); }

}  // namespace kestrun

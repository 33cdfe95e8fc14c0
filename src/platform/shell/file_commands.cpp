// TYPE and DEL: one file shown, files deleted.
#include <optional>

#include "common/dos_wildcard.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_listing.h"
#include "platform/shell/internal_commands.h"
#include "platform/shell/output.h"

namespace kestrun {
namespace {

// The single path these commands take, or nothing after saying why.
std::optional<std::string> OneArgument(CommandContext& context) {
    std::vector<std::string> words;
    for (std::string& word : SplitWordsAndSwitches(context.tail)) {
        // TYPE and DEL take no switches, so any word beginning with "/" ends the command.
        if (word.front() == '/') {
            context.Say("Invalid switch - " + word);
            return std::nullopt;
        }
        words.push_back(std::move(word));
    }
    if (words.empty()) {
        context.Say("Required parameter missing");
        return std::nullopt;
    }
    if (words.size() > 1) {
        context.Say("Too many parameters - " + words[1]);
        return std::nullopt;
    }
    return words.front();
}

// The question goes straight to the screen and not to the command's output, so it is still seen
// when that output is redirected.
bool ConfirmsDeletingAll(CommandContext& context) {
    ScreenOutput screen(context.console);
    screen.Write("All files in directory will be deleted!\r\nAre you sure (Y/N)?");
    const std::string answer = Trim(context.console.WholeLineInput());
    // The first letter decides, so "yes" counts as Y; an empty line or anything else means no.
    return !answer.empty() && (answer.front() == 'y' || answer.front() == 'Y');
}

}  // namespace

void TypeCommand(CommandContext& context) {
    const std::optional<std::string> path = OneArgument(context);
    if (!path) return;
    if (HasDosWildcard(*path)) {
        context.Say("Invalid filename or file not found");
        return;
    }
    context.NoteDrive(*path);
    int handle = 0;
    // A drive that is not ready is raised from here, before there is a handle to close.
    if (RaiseIfNotReady(context.dos.Open(*path, handle)) != 0) {
        context.Say("File not found - " + *path);
        return;
    }
    char block[4096];
    int done = 0;
    // Ends at a read error as well as at the end of the file; what was read up to then has already
    // been written.
    while (context.dos.Read(handle, block, sizeof block, done) == 0 && done > 0) {
        // A text ends at Ctrl-Z, as DOS's TYPE has it.
        const std::string_view bytes(block, static_cast<std::size_t>(done));
        const std::size_t end = bytes.find('\x1a');
        // Without a Ctrl-Z, end is npos and the whole block is written; with one, the text before
        // it.
        context.out.Write(bytes.substr(0, end));
        if (end != std::string_view::npos) break;
    }
    // Each way out of the loop comes through here, so the handle is closed after a Ctrl-Z too.
    context.dos.Close(handle);
}

void DelCommand(CommandContext& context) {
    const std::optional<std::string> path = OneArgument(context);
    if (!path) return;
    DirectoryListing listing;
    // The listing leaves directories out, so DEL removes files alone. It is complete before the
    // first deletion.
    const int code = ListFiles(context, *path, listing, false);
    if (code != 0 || listing.entries.empty()) {
        context.Say(code == dos_code::InvalidDrive ? MessageForDosError(code) : std::string("File not found"));
        return;
    }
    const std::string lastName = SplitLastName(*path).second;
    // A directory named by itself stands for all its files, just as "*.*" does, so "DEL C:\DOCS"
    // asks first. The question comes after the check for an empty listing, so it is not put when
    // there is nothing to delete.
    const bool everything = NamesDirectory(context.dos, *path) || lastName == "*.*" || lastName == "*";
    if (everything && !ConfirmsDeletingAll(context)) return;
    for (const DirectoryEntry& file : listing.entries) {
        // A file that cannot be deleted is reported by name, and the loop goes on to the rest.
        if (context.dos.Delete(JoinDos(listing.directory, file.name)) != 0) context.Say("Access denied - " + file.name);
    }
}

}  // namespace kestrun

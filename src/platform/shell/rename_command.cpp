// REN: names changed in place, wildcards as templates ("ren *.txt *.bak").
// A wildcard renames files only; a single name may be a directory too.
#include "common/dos_wildcard.h"
#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_listing.h"
#include "platform/shell/internal_commands.h"

namespace kestrun {

// Works through a list taken before the first rename, so new names are not matched again. One
// failure does not stop the rest; it is reported once, at the end.
void RenCommand(CommandContext& context) {
    const std::vector<std::string> words = SplitQuotedArguments(context.tail);
    if (words.size() != 2) {
        // The second message is built only with three or more words, so words[2] exists.
        context.Say(words.size() < 2 ? "Required parameter missing" : "Too many parameters - " + words[2]);
        return;
    }
    // The new name may hold no drive or directory, because an entry stays in the directory where
    // it was found.
    if (words[1].find_first_of("\\/:") != std::string::npos) {
        context.Say("Invalid parameter - " + words[1]);
        return;
    }
    DirectoryListing listing;
    const int code = ListFiles(context, words[0], listing, !HasDosWildcard(words[0]));
    if (code == dos_code::InvalidDrive) {
        context.Say(MessageForDosError(dos_code::InvalidDrive));
        return;
    }
    bool failed = code != 0 || listing.entries.empty();
    for (const DirectoryEntry& entry : listing.entries) {
        const std::string newName = ApplyNameTemplate(entry.name, words[1]);
        if (newName.empty() || RaiseIfNotReady(context.dos.Rename(JoinDos(listing.directory, entry.name),
                                                                  JoinDos(listing.directory, newName))) != 0) {
            failed = true;
        }
    }
    if (failed) context.Say("Duplicate file name or file not found");
}

}  // namespace kestrun

/*
 * Takes DOS paths apart, puts them together and lists what they name, for the commands that work
 * on files. A command calls ListFiles, then joins the listing's directory with an entry's name
 * through JoinDos to reach that file. Copies get their names from SplitLastName and
 * ApplyNameTemplate. A drive that is not ready leaves as an exception through RaiseIfNotReady,
 * while other codes go back to the caller to be put in words.
 */
#include "platform/shell/dos_listing.h"

#include <algorithm>

#include "common/dos_wildcard.h"
#include "platform/shell/command_line.h"
#include "platform/shell/internal_commands.h"

namespace kestrun {
namespace {

std::pair<std::string, std::string> SplitExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {std::string(name), ""};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

std::string ApplyPart(const std::string& part, const std::string& pattern) {
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "*" takes the rest from its own place on, so "X*" on "notes" gives "Xotes". Whatever
        // follows it in the pattern is passed over.
        if (pattern[i] == '*') return result + (i < part.size() ? part.substr(i) : "");
        if (pattern[i] != '?') {
            result += pattern[i];
        } else if (i < part.size()) {
            result += part[i];
        }
    }
    return result;
}

}  // namespace

std::pair<std::string, std::string> SplitLastName(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        // A root keeps its separator, because "C:" alone would mean the drive's current directory
        // and not "C:\".
        const std::size_t keep = slash == 0 || (slash == 2 && path[1] == ':') ? slash + 1 : slash;
        return {std::string(path.substr(0, keep)), std::string(path.substr(slash + 1))};
    }
    if (path.size() >= 2 && path[1] == ':') return {std::string(path.substr(0, 2)), std::string(path.substr(2))};
    return {"", std::string(path)};
}

std::string JoinDos(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // No separator goes after a colon: "C:" and "A.TXT" give "C:A.TXT", still relative to that
    // drive's current directory.
    if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
    return path + std::string(name);
}

std::string ApplyNameTemplate(std::string_view name, std::string_view pattern) {
    if (!HasDosWildcard(pattern)) return std::string(pattern);
    const auto [base, extension] = SplitExtension(name);
    const std::size_t dot = pattern.rfind('.');
    if (dot == std::string_view::npos) {
        // A template without a dot leaves the extension as it was: "X*" on "notes.txt" gives
        // "Xotes.txt".
        return ApplyPart(base, std::string(pattern)) + (extension.empty() ? "" : "." + extension);
    }
    const std::string newBase = ApplyPart(base, std::string(pattern.substr(0, dot)));
    const std::string newExtension = ApplyPart(extension, std::string(pattern.substr(dot + 1)));
    return newExtension.empty() ? newBase : newBase + "." + newExtension;
}

bool NamesDirectory(Dos& dos, std::string_view path) {
    if (path.empty() || (path.size() == 2 && path[1] == ':')) return true;
    if (HasDosWildcard(path)) return false;
    DirectoryEntry entry;
    return dos.GetEntry(path, entry) == 0 && entry.directory;
}

int RaiseIfNotReady(int code) {
    if (code == dos_code::DriveNotReady) throw DosError{code};
    return code;
}

int ListFiles(CommandContext& context, std::string_view path, DirectoryListing& listing, bool withDirectories) {
    // The drive is noted first, since the next line may throw.
    context.NoteDrive(path);
    const int code = RaiseIfNotReady(context.dos.ListDirectory(path, listing));
    if (!withDirectories) {
        std::erase_if(listing.entries, [](const DirectoryEntry& entry) { return entry.directory; });
    }
    return code;
}

}  // namespace kestrun

/*
 * Decides what a command's first word stands for: a built-in program, a program file this machine
 * cannot run, or nothing. SearchProgram splits the word, has SearchDirectories list the places to
 * look, and tests each with IsProgramFile; when no file turns up, it falls back on the built-in
 * names alone. FullDirectory brings a typed directory into the form a built-in's home is compared
 * with, and the shell also uses it to check COMSPEC.
 */
#include "platform/shell/program_search.h"

#include <filesystem>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_listing.h"

namespace kestrun {
namespace {

const char* const ProgramExtensions[] = {"COM", "EXE", "BAT"};

std::vector<std::string> SearchDirectories(std::string_view directory, std::string_view path) {
    if (!directory.empty()) return {std::string(directory)};
    // The empty first entry stands for the current directory, as IsProgramFile then puts nothing
    // before the name.
    std::vector<std::string> directories{""};
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t end = path.find(';', from);
        if (end == std::string_view::npos) end = path.size();
        const std::string entry = Trim(path.substr(from, end - from));
        if (!entry.empty()) directories.push_back(entry);
        from = end + 1;
    }
    return directories;
}

bool IsProgramFile(Dos& dos, const std::string& directory, const std::string& name) {
    std::string dosPath = directory;
    // A colon gets no backslash: "A:" must give "A:X.COM", relative to that drive's current
    // directory, and not "A:\X.COM".
    if (!dosPath.empty() && dosPath.back() != '\\' && dosPath.back() != '/' && dosPath.back() != ':') dosPath += '\\';
    dosPath += name;
    try {
        std::error_code ignored;
        return std::filesystem::is_regular_file(dos.ToHost(dosPath), ignored);
    } catch (const DosError&) {
        return false;  // a PATH entry that cannot be reached is passed over, as on DOS
    }
}

}  // namespace

std::string FullDirectory(Dos& dos, std::string_view directory) {
    std::string text(directory);
    const bool hasDrive = text.size() >= 2 && text[1] == ':';
    const std::string drive = hasDrive ? text.substr(0, 1) : std::string(1, dos.currentDrive());
    std::string rest = hasDrive ? text.substr(2) : text;
    try {
        if (rest.empty() || (rest.front() != '\\' && rest.front() != '/')) {
            const std::string current = dos.CurrentDirectory(drive);
            // With C:\GAMES current, "tools" becomes "\GAMES\tools"; the root "C:\" has length 3
            // and already ends in the backslash.
            rest = current.substr(2) + (current.size() > 3 && !rest.empty() ? "\\" : "") + rest;
        }
    } catch (const TrapError&) {
        return "";
    }
    for (char& c : rest) c = c == '/' ? '\\' : c;
    while (rest.size() > 1 && rest.back() == '\\') rest.pop_back();
    return UpperCased(drive + ":" + rest);
}

FoundProgram SearchProgram(Dos& dos, std::string_view word, std::string_view path, const KnownPrograms& known) {
    const auto [directory, name] = SplitLastName(word);
    const std::size_t dot = name.rfind('.');
    const std::string base = UpperCased(dot == std::string::npos ? name : name.substr(0, dot));
    const std::string extension = dot == std::string::npos ? "" : UpperCased(name.substr(dot + 1));
    std::vector<std::string> extensions;
    for (const char* candidate : ProgramExtensions) {
        // "x.exe" leaves only EXE, "x" all three, and "x.txt" none, which ends below without a
        // search.
        if (extension.empty() || extension == candidate) extensions.push_back(candidate);
    }
    if (base.empty() || extensions.empty()) return {};
    // Directories form the outer loop, so X.BAT in the current directory wins over X.COM further
    // along the path.
    for (const std::string& place : SearchDirectories(directory, path)) {
        for (const std::string& candidate : extensions) {
            if (!IsProgramFile(dos, place, base + "." + candidate)) continue;
            // A file bearing a built-in's name runs the built-in in its place.
            if (known.isKnown(base)) return {base, ""};
            return {"", UpperCased(std::string(word))};
        }
    }
    if (known.isKnown(base) && (directory.empty() || known.isHome(base, FullDirectory(dos, directory)))) {
        return {base, ""};
    }
    return {};
}

}  // namespace kestrun

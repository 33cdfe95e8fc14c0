// The drive map: KESTRUN_DRIVES, or a default that serves wherever KESTRUN starts.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/dos/dos.h"

namespace kestrun {

namespace fs = std::filesystem;

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Splits at semicolons without copying: the views point into the caller's text, which must outlive
// them. " C=/a ;; A=/b" gives "C=/a" and "A=/b".
std::vector<std::string_view> Entries(std::string_view text) {
    std::vector<std::string_view> entries;
    for (;;) {
        const auto semicolon = text.find(';');
        // Blank entries (a trailing ";", say) name nothing and are passed over.
        if (const auto entry = Trimmed(text.substr(0, semicolon)); !entry.empty()) entries.push_back(entry);
        if (semicolon == std::string_view::npos) return entries;
        text.remove_prefix(semicolon + 1);
    }
}

[[noreturn]] void Refuse(const std::string& why) { throw DriveMapError("KESTRUN_DRIVES: " + why); }

// Relies on Entries passing no blank entry, since front() needs a character. Whether the directory
// exists is not checked here.
void AddEntry(Dos::DriveTable& table, std::string_view entry) {
    const char letter = entry.front();
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (entry.size() < 2 || !isLetter || entry[1] != '=')
        Refuse(std::string("\"") + std::string(entry) + "\" is not LETTER=/directory (for example C=/home/me)");
    // Clearing bit 0x20 turns a lower-case letter into upper case: 'c' (0x63) becomes 'C' (0x43),
    // index 2. This holds only for letters, hence the test above.
    const int index = (letter & ~0x20) - 'A';
    const std::string drive = std::string(1, static_cast<char>('A' + index)) + ":";
    const fs::path directory(std::string(entry.substr(2)));
    if (!directory.is_absolute())
        Refuse("the directory of " + drive + " must be an absolute path, not \"" + directory.string() + "\"");
    // An empty path marks an unmapped letter, so "C=/a;c=/b" is refused at its second entry.
    if (!table[index].empty()) Refuse("drive " + drive + " is given twice");
    fs::path normal = directory.lexically_normal();
    // "/home/me/" keeps its final separator when normalised, and parent_path() drops it to give
    // "/home/me". The root "/" has no relative part and stays as it is.
    if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
    table[index] = normal;
}

// Symbolic links resolved where the host has them, so that a home reached
// through a link still holds the start directory.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

// Compares whole path components, not text: against "/home/me", "/home/me/src" gives "src" and the
// directory itself ".", both within, while "/home/me2" gives "../me2". An empty path is within no
// absolute directory.
bool IsWithin(const fs::path& path, const fs::path& directory) {
    const auto relative = path.lexically_relative(directory);
    return !relative.empty() && *relative.begin() != "..";
}

// The root is turned down here for the default drives only; a root written in KESTRUN_DRIVES does
// not pass through this test.
bool IsUsableDirectory(const fs::path& path) {
    std::error_code error;
    return !path.empty() && path != path.root_path() && fs::is_directory(path, error);
}

// Empty when neither HOME nor the user database names a directory, which DefaultDrives accepts.
fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
    return {};
}

fs::path StartDirectory(const fs::path& home) {
    std::error_code error;
    fs::path start = fs::current_path(error);
    return error ? home : start;
}

}  // namespace

Dos::DriveTable Dos::ParseDriveMap(std::string_view text) {
    DriveTable table{};
    const auto entries = Entries(text);
    if (entries.empty()) Refuse("maps no drive; give entries like C=/home/me;A=/media/floppy");
    for (const auto entry : entries) AddEntry(table, entry);
    return table;
}

// With home /home/me, a start in /home/me/src needs C: alone, and a start in /media/x becomes D:.
// Without a usable home, /media/x becomes C: itself. Both paths are resolved first, since IsWithin
// compares only their spelling.
Dos::DriveTable Dos::DefaultDrives(const fs::path& home, const fs::path& start) {
    DriveTable table{};
    const fs::path resolvedHome = home.empty() ? fs::path() : Resolved(home);
    const fs::path resolvedStart = start.empty() ? fs::path() : Resolved(start);
    if (IsUsableDirectory(resolvedHome)) table['C' - 'A'] = resolvedHome;
    const bool startOnC = !table['C' - 'A'].empty() && IsWithin(resolvedStart, resolvedHome);
    if (!startOnC && IsUsableDirectory(resolvedStart))
        table[(table['C' - 'A'].empty() ? 'C' : 'D') - 'A'] = resolvedStart;
    // Neither can serve (no home, and a start in the host's root): the
    // temporary directory, rather than the whole host file system.
    if (table['C' - 'A'].empty()) table['C' - 'A'] = Resolved(fs::temp_directory_path());
    return table;
}

// The home is looked up even when a map is given, because it stands in for a working directory
// that cannot be read.
Dos Dos::FromEnvironment() {
    const fs::path home = HomeDirectory();
    const fs::path start = StartDirectory(home);
    const char* map = std::getenv("KESTRUN_DRIVES");
    // A blank value counts as unset, but ";" is not blank: it reaches ParseDriveMap, which refuses
    // it for mapping no drive.
    if (map != nullptr && !Trimmed(map).empty()) return Dos(ParseDriveMap(map), start);
    return Dos(DefaultDrives(home, start), start);
}

}  // namespace kestrun

// DIR: the listing of a directory, plain, wide (/W), bare (/B), sorted
// (/O and its orders) and paused after each screenful (/P).
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_format.h"
#include "platform/shell/dos_listing.h"
#include "platform/shell/internal_commands.h"
#include "platform/shell/output.h"

namespace kestrun {
namespace {

// What ReadOptions gathers from the command's tail and DirCommand then acts on. An empty path
// stands for the current directory, as NamesDirectory takes it.
struct DirOptions {
    bool wide = false;
    bool bare = false;
    bool pause = false;
    std::string order;  // "" unsorted, else letters of N E S D G, "-" reversing the next
    std::string path;
};

// Reads the switches; says what is wrong and gives false for a bad one.
bool ReadOptions(CommandContext& context, DirOptions& options) {
    // Switches and the path may come in any order. The first bad switch or second path ends the
    // command before the disk is touched.
    for (const std::string& word : SplitWordsAndSwitches(context.tail)) {
        if (word.front() != '/') {
            if (!options.path.empty()) {
                context.Say("Too many parameters - " + word);
                return false;
            }
            options.path = word;
            continue;
        }
        const std::string upper = UpperCased(word);
        if (upper == "/W") {
            options.wide = true;
        } else if (upper == "/B") {
            options.bare = true;
        } else if (upper == "/P") {
            options.pause = true;
        } else if (upper.size() >= 2 && upper[1] == 'O' && upper.find_first_not_of("NESDG-", 2) == std::string::npos) {
            options.order = upper.size() == 2 ? "GN" : upper.substr(2);
        } else {
            context.Say("Invalid switch - " + word);
            return false;
        }
    }
    return true;
}

// Sort key for the letter E. A name without a dot, or whose last dot is its first character, has
// no extension and sorts ahead of those that have one.
std::string Extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : UpperCased(name.substr(dot + 1));
}

// Compares two entries by one sort letter: negative, zero or positive.
int CompareBy(char letter, const DirectoryEntry& a, const DirectoryEntry& b) {
    switch (letter) {
    case 'N': return UpperCased(a.name).compare(UpperCased(b.name));
    case 'E': return Extension(a.name).compare(Extension(b.name));
    case 'S': return a.size < b.size ? -1 : a.size > b.size;
    case 'D': {
        // The date goes above the time in one number, so a single comparison puts the day first
        // and the time decides only within the same day.
        const std::uint32_t when = (std::uint32_t{a.date} << 16) | a.time;
        const std::uint32_t other = (std::uint32_t{b.date} << 16) | b.time;
        return when < other ? -1 : when > other;
    }
    // A directory against a file gives 0 - 1 = -1, which puts directories first; two of a kind
    // give 0 and leave the choice to the next letter.
    case 'G': return static_cast<int>(b.directory) - static_cast<int>(a.directory);
    default: return 0;
    }
}

// Goes through the letters until one tells the two entries apart. With "-SN" the larger file comes
// first, and files of equal size go by name from A to Z.
void SortEntries(std::vector<DirectoryEntry>& entries, const std::string& order) {
    std::stable_sort(entries.begin(), entries.end(), [&order](const DirectoryEntry& a, const DirectoryEntry& b) {
        bool reverse = false;
        for (const char letter : order) {
            if (letter == '-') {
                reverse = true;
                continue;
            }
            const int result = CompareBy(letter, a, b);
            if (result != 0) return reverse ? result > 0 : result < 0;
            // A "-" holds for one letter, so it is dropped once that letter has ended in a tie.
            reverse = false;
        }
        // Entries equal by every letter count as equivalent, and the stable sort then leaves them
        // in the order the listing gave.
        return false;
    });
}

bool FitsEightDotThree(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (name.find(' ') != std::string::npos) return false;
    if (dot == std::string::npos) return name.size() <= 8;
    // For "README.TXT" the dot is at 6 and 10 - 6 - 1 = 3 characters follow, so it fits. A leading
    // dot, a second dot or a longer extension does not.
    return dot > 0 && dot <= 8 && name.size() - dot - 1 <= 3 && name.find('.', dot + 1) == std::string::npos;
}

// "README   TXT" for a name DOS could hold; a long name stands whole.
std::string NameColumns(const std::string& name) {
    if (!FitsEightDotThree(name) || name == "." || name == "..") return Pad(name, 12);
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    // 8 + 1 + 3 makes the same 12 columns that other names are padded to, so the sizes after them
    // line up. A name longer than 12 pushes its own line to the right.
    return Pad(base, 8) + " " + Pad(extension, 3);
}

std::string PlainLine(const DirectoryEntry& entry) {
    // The <DIR> text is 14 characters wide, the same as the padded size, so the dates stay in one
    // column.
    const std::string size = entry.directory ? "    <DIR>     " : Pad(WithCommas(entry.size), 14, true);
    return NameColumns(entry.name) + size + " " + DosDateText(entry.date) + " " + DosTimeText(entry.time);
}

std::vector<std::string> WideLines(const std::vector<DirectoryEntry>& entries) {
    std::vector<std::string> names;
    std::size_t longest = 0;
    for (const DirectoryEntry& entry : entries) {
        names.push_back(entry.directory ? "[" + entry.name + "]" : entry.name);
        longest = std::max(longest, names.back().size());
    }
    // Columns are at least 16 wide, and otherwise leave two blanks after the longest name: 20
    // characters, brackets included, give a width of 22.
    const std::size_t width = std::max<std::size_t>(16, longest + 2);
    // A name wider than the screen would make this division 0, and the loop below would then never
    // move on; at least one name goes on each line.
    const std::size_t perLine = std::max<std::size_t>(1, Screen::Columns / width);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < names.size(); i += perLine) {
        std::string line;
        for (std::size_t j = i; j < std::min(names.size(), i + perLine); ++j) line += Pad(names[j], width);
        lines.push_back(Trim(line));
    }
    return lines;
}

// The number comes from a hash of the drive's root path, not from anything stored on a disk. The
// low 32 bits are shown as two groups of four hex digits.
std::string SerialNumber(const std::filesystem::path& root) {
    const std::size_t hash = std::hash<std::string>{}(root.string());
    char text[16];
    std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>((hash >> 16) & 0xFFFF),
                  static_cast<unsigned>(hash & 0xFFFF));
    return text;
}

// Writes the listing's lines, stopping after each screenful when asked to.
class PagedLines {
public:
    PagedLines(CommandContext& context, bool pause, std::string directory)
        : context_(context), pause_(pause && context.out.isScreen()), directory_(std::move(directory)) {}

    void Line(const std::string& text) {
        // Counts screen rows rather than lines, rounding up: a text one character longer than the
        // screen is wide takes two, and an empty one still takes one.
        const int rows = text.empty() ? 1 : static_cast<int>((text.size() + Screen::Columns - 1) / Screen::Columns);
        if (pause_ && rowsOnPage_ + rows > RowsPerPage) {
            context_.out.Write("Press any key to continue . . .");
            context_.console.ReadKey();
            context_.out.Write("\r\n");
            context_.Line("(continuing " + directory_ + ")");
            // The "(continuing" line already fills the first row of the new page.
            rowsOnPage_ = 1;
        }
        context_.Line(text);
        rowsOnPage_ += rows;
    }

private:
    static constexpr int RowsPerPage = Screen::Rows - 2;  // room for the prompt and the line typed
    CommandContext& context_;
    bool pause_;
    std::string directory_;
    int rowsOnPage_ = 0;
};

// "." and ".." head the listing of every directory but a root, as on DOS.
std::vector<DirectoryEntry> DotEntries(Dos& dos, const DirectoryListing& listing) {
    // A root such as "C:\" is three characters long; any longer path lies below a root.
    if (listing.directory.size() <= 3) return {};
    DirectoryEntry self;
    dos.GetEntry(listing.directory, self);
    self.name = ".";
    // The parent is a copy of the entry for the directory itself, so both lines show the same date
    // and time.
    DirectoryEntry parent = self;
    parent.name = "..";
    return {self, parent};
}

// Counts the entries as they were shown, so "." and ".." are among the directories when DirCommand
// has put them in.
void Footer(PagedLines& lines, const std::vector<DirectoryEntry>& entries, std::uint64_t bytesFree) {
    std::uintmax_t files = 0, bytes = 0, directories = 0;
    for (const DirectoryEntry& entry : entries) {
        entry.directory ? ++directories : ++files;
        bytes += entry.size;
    }
    lines.Line(Pad(WithCommas(files), 10, true) + " file(s) " + Pad(WithCommas(bytes), 14, true) + " bytes");
    lines.Line(Pad(WithCommas(directories), 10, true) + " dir(s)  " + Pad(WithCommas(bytesFree), 14, true) +
               " bytes free");
}

}  // namespace

void DirCommand(CommandContext& context) {
    DirOptions options;
    if (!ReadOptions(context, options)) return;
    DirectoryListing listing;
    // A drive that is not ready does not come back as a code here: ListFiles raises it, and it
    // leaves this command as a DosError.
    const int code = ListFiles(context, options.path, listing, true);
    if (code != 0) {
        context.Say(code == dos_code::PathNotFound ? "File not found" : MessageForDosError(code));
        return;
    }
    std::vector<DirectoryEntry>& entries = listing.entries;
    // Sorting comes before the dot entries are put in; the other way round, an order such as "N"
    // could move them from the top.
    if (!options.order.empty()) SortEntries(entries, options.order);
    PagedLines lines(context, options.pause, listing.directory);
    // The bare form leaves here, before the dot entries, the heading and the totals, so its output
    // is names alone.
    if (options.bare) {
        for (const DirectoryEntry& entry : entries) lines.Line(entry.name);
        if (entries.empty()) context.Say("File not found");
        return;
    }
    const std::string lastName = SplitLastName(options.path).second;
    // The dot entries belong to a listing of the whole directory. A narrower pattern such as
    // "*.TXT" goes without them.
    if (NamesDirectory(context.dos, options.path) || lastName == "*.*" || lastName == "*") {
        const std::vector<DirectoryEntry> dots = DotEntries(context.dos, listing);
        entries.insert(entries.begin(), dots.begin(), dots.end());
    }
    const char drive = listing.directory.front();
    lines.Line("");
    lines.Line(std::string(" Volume in drive ") + drive + " has no label");
    // The drive letter is the index, "C" giving 2, so the listed directory has to begin with a
    // capital drive letter.
    lines.Line(" Volume Serial Number is " + SerialNumber(context.dos.drives()[drive - 'A']));
    lines.Line(" Directory of " + listing.directory);
    lines.Line("");
    // In a whole listing below a root the dot entries are already in, so this is met by an empty
    // root or by a pattern that matches nothing.
    if (entries.empty()) {
        context.Say("File not found");
        return;
    }
    if (options.wide) {
        for (const std::string& line : WideLines(entries)) lines.Line(line);
    } else {
        for (const DirectoryEntry& entry : entries) lines.Line(PlainLine(entry));
    }
    std::uint64_t bytesFree = 0;
    context.dos.FreeBytes(std::string(1, drive), bytesFree);
    Footer(lines, entries, bytesFree);
}

}  // namespace kestrun

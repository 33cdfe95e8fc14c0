// l and v: the member list.
#include <cstdio>
#include <ctime>

#include "lha/commands.h"
#include "lha/display_name.h"

namespace lha {
namespace {

const char Rule[] = " ---------------------- --------- --------- ------ ---------- ----- ----- ----";

// The time is shown in the local time zone; the dashes remain when localtime_r cannot convert it.
std::string Stamp(std::int64_t mtime) {
    std::time_t t = static_cast<std::time_t>(mtime);
    std::tm local{};
    char text[64] = "----------  --:--";
    if (localtime_r(&t, &local))
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

std::string Permissions(const MemberHeader& header) {
    if (!header.unixMode) return "";
    unsigned mode = *header.unixMode;
    std::string text = header.isDirectory ? "d" : header.isSymlink ? "l" : "-";
    const char* letters = "rwxrwxrwx";
    // Walks from the owner's read bit down to the others' execute bit: 0644 gives "rw-r--r--".
    for (int bit = 0; bit < 9; ++bit) text += (mode & (0400u >> bit)) ? letters[bit] : '-';
    return text;
}

// Names win over numeric ids. If one side is unknown it stays blank, as in "/100"; if both are,
// the result is empty, without even the trailing space that sets it off from the level.
std::string Owner(const MemberHeader& header) {
    std::string user = !header.userName.empty() ? header.userName : header.uid ? std::to_string(*header.uid) : "";
    std::string group = !header.groupName.empty() ? header.groupName : header.gid ? std::to_string(*header.gid) : "";
    if (user.empty() && group.empty()) return "";
    return DisplayName(user + "/" + group) + " ";
}

std::string Details(const MemberHeader& header) {
    char text[128];
    std::snprintf(text, sizeof text, "%9llu %9llu %s %s %s %04X", static_cast<unsigned long long>(header.originalSize),
                  static_cast<unsigned long long>(header.packedSize),
                  Ratio(header.packedSize, header.originalSize).c_str(), Stamp(header.mtime).c_str(),
                  DisplayName(header.method).c_str(), header.crc);
    return text;
}

// The verbose form takes two lines. Otherwise a name of up to 22 bytes shares the line with its
// details, and a longer one gets a line of its own so the columns below stay aligned.
void ListMember(Context& context, const MemberHeader& header, bool verbose) {
    // Converted before its length is measured, as the padding depends on the text that is printed.
    std::string name = DisplayName(LocalName(header));
    if (header.isDirectory) name += '/';
    if (header.isSymlink) name += " -> " + DisplayName(header.linkTarget);
    if (verbose) {
        context.Say(" " + name);
        std::string extra = Permissions(header);
        char level[32];
        std::snprintf(level, sizeof level, " level %d", header.level);
        // The 22 spaces stand in for the name column.
        context.Say(" " + std::string(22, ' ') + " " + Details(header));
        context.Say(" " + std::string(22, ' ') + " " + (extra.empty() ? "" : extra + " ") + Owner(header) + level +
                    (header.comment.empty() ? "" : " \"" + DisplayName(header.comment) + "\""));
    } else if (name.size() > 22) {
        context.Say(" " + name);
        context.Say(" " + std::string(22, ' ') + " " + Details(header));
    } else {
        name.resize(22, ' ');
        context.Say(" " + name + " " + Details(header));
    }
}

}  // namespace

// Prints the selected members and their totals.
void RunList(Context& context) {
    Archive archive;
    if (!context.ResolveArchive() || !context.OpenExisting(archive)) return;
    context.Say(" Name                    Original    Packed  Ratio Date       Time  Method CRC");
    context.Say(Rule);
    std::uint64_t original = 0, packed = 0, count = 0;
    MemberHeader header;
    while (archive.Next(header)) {
        // A negative group means the member was not selected; it is left out of the totals too.
        if (SelectingGroup(context, LocalName(header)) < 0) continue;
        ListMember(context, header, context.line.command == 'v');
        original += header.originalSize;
        packed += header.packedSize;
        ++count;
    }
    context.Say(Rule);
    char total[128];
    // The ratio comes from the summed sizes, so it is not the average of the members' ratios.
    std::snprintf(total, sizeof total, " %6llu %-15s %9llu %9llu %s", static_cast<unsigned long long>(count),
                  count == 1 ? "file" : "files", static_cast<unsigned long long>(original),
                  static_cast<unsigned long long>(packed), Ratio(packed, original).c_str());
    context.Say(total);
    // Damage is reported after the totals, so members read before it are still listed and counted.
    if (archive.damage()) context.Fail(DisplayName(context.line.archive) + ": " + archive.damage()->what());
}

}  // namespace lha

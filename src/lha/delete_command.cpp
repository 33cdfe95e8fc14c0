// d: the new archive holds every member but the ones named.
#include "lha/commands.h"
#include "lha/display_name.h"
#include "lha/member_writer.h"
#include "lha/rewritten_file.h"

namespace lha {

void RunDelete(Context& context) {
    // Without names SelectingGroup selects every member, and the whole archive would be emptied.
    if (!context.line.hasNames()) return context.Fail("name the members to delete; the archive is unchanged");
    Archive archive;
    if (!context.ResolveArchive() || !context.OpenExisting(archive)) return;
    // The rewrite below copies members only, so a stub in front of them would be lost.
    if (archive.stubSize() > 0)
        return context.Fail(DisplayName(context.line.archive) +
                            " is self-extracting; change the archive it was made from");
    std::vector<MemberHeader> kept;
    std::vector<std::string> deletedNames;  // told once the archive without them is in place
    MemberHeader header;
    while (archive.Next(header)) {
        if (SelectingGroup(context, LocalName(header)) < 0) {
            kept.push_back(header);
        } else {
            deletedNames.push_back(DisplayName(LocalName(header)));
        }
    }
    // Asked before anything is written: members behind the damage are not in `kept` and would
    // vanish from the new archive.
    if (archive.damage())
        return context.Fail(DisplayName(context.line.archive) + " is damaged (" + archive.damage()->message() +
                            "); it was not changed");
    const std::size_t deleted = deletedNames.size();
    if (deleted == 0) return context.Warn("no member matches the names given; the archive is unchanged");
    // archivePath has its links followed by now, so this is the directory of the real file, not of
    // a link to it.
    RewrittenFile rewritten(context.archivePath.parent_path());
    if (!rewritten.reached()) return context.Fail("cannot reach the directory of " + DisplayName(context.line.archive));
    try {
        OutputFile& out = rewritten.Start(context.archivePath.filename().string());
        for (const MemberHeader& member : kept) CopyMember(out, archive.file(), member);
        // A zero byte where the next header would begin ends the archive. When every member is
        // deleted, this byte is all the new archive holds.
        const std::uint8_t endMarker = 0;
        out.Write(&endMarker, 1);
        rewritten.Commit(archive.permissions());
        if (!context.line.quiet) {
            for (const std::string& name : deletedNames) context.Say(" " + name + "  deleted");
            // With five members and two of them named, this reads " 2 members deleted, 3 left".
            context.Say(std::string(" ") + std::to_string(deleted) +
                        (deleted == 1 ? " member deleted, " : " members deleted, ") + std::to_string(kept.size()) +
                        " left");
        }
    } catch (const Failure& failure) {
        context.Fail("cannot write " + DisplayName(context.line.archive) + ": " + failure.what() +
                     "; the archive is unchanged");
    }
}

}  // namespace lha

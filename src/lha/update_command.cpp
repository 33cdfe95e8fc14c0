// a, u, m and f: a new archive is written beside the old one from the old
// members kept and the files added, then renamed over it; m deletes a file
// only once its copy in the renamed archive has been read back and checked.
#include <sys/stat.h>

#include <cctype>
#include <map>
#include <optional>

#include "common/dos_names.h"
#include "common/dos_wildcard.h"
#include "lha/commands.h"
#include "lha/display_name.h"
#include "lha/file_collector.h"
#include "lha/long_path.h"
#include "lha/member_data.h"
#include "lha/member_writer.h"
#include "lha/name_index.h"
#include "lha/prepared_queue.h"
#include "lha/rewritten_file.h"

namespace lha {
namespace {

// One member of the new archive: an old one kept, or a file; indices into
// the old members and the files, -1 for none, so that the plan of many
// small files stays small.
struct Planned {
    int old = -1;
    // With both indices set the file replaces the old member, and the old one is still at hand
    // should the file fail to go in.
    int file = -1;
};

// A file that m has put into the archive, with the header, checksum and file state noted as it was
// written; DeleteMovedFiles needs all three before it may delete the file.
struct Moved {
    int file;
    WrittenMember member;
};

const char* const ArchiveExtensions[] = {"ARC", "LZH", "LZS", "PAK", "ZIP", "ZOO"};

// One run of a command. ReadOldArchive fills oldMembers_, Collect fills files_, Plan joins the two
// into plan_, and Write follows plan_ from front to back. plan_ and moved_ refer to the other
// vectors by index, so neither oldMembers_ nor files_ may be reordered or shortened once Plan has
// run.
class Update {
public:
    explicit Update(Context& context) : context_(context), command_(context.line.command) {}

    void Run() {
        if (!context_.ResolveArchive()) return;
        bool exists = context_.ArchiveExists();
        // f only refreshes members that are there already, so it goes through ReadOldArchive even
        // when no archive exists and stops if that fails.
        if ((exists || command_ == 'f') && !ReadOldArchive()) return;
        // Only a name about to be created is checked; an existing archive keeps the name it has.
        if (!exists && context_.env.caseInsensitiveNames() &&
            !kestrun::IsCreatableDosName(context_.archivePath.filename().string()))
            return context_.Fail("cannot make " + Shown() +
                                 ": DOS names hold no control characters and none of * ? ; [ ] < > |");
        if (!WriteArchive(exists)) return;
        // WriteArchive also returns true after a write failure it has reported and when there was
        // nothing to change. Without committed_, m would go on to delete files after a run that
        // renamed no archive.
        if (committed_ && command_ == 'm') DeleteMovedFiles();
    }

private:
    std::string Shown() const { return DisplayName(context_.line.archive); }

    // False when the archive's directory cannot be reached.
    bool WriteArchive(bool exists) {
        // The new file is made in the archive's own directory because a rename cannot cross file
        // systems.
        RewrittenFile rewritten(context_.archivePath.parent_path());
        if (!rewritten.reached()) return context_.Fail("cannot reach the directory of " + Shown()), false;
        try {
            OutputFile& out = rewritten.Start(context_.archivePath.filename().string());
            // Collect comes after Start because it needs the device and inode of the new file to
            // leave it out. If Plan then finds nothing to do, no Commit follows and the old
            // archive stays as it is.
            Collect(out);
            if (Plan()) Write(rewritten, out, exists);
        } catch (const Failure& failure) {
            context_.Fail("cannot write " + Shown() + ": " + failure.what() +
                          (exists ? "; the archive is unchanged" : "; no archive was made"));
        }
        return true;
    }

    bool ReadOldArchive() {
        if (!context_.OpenExisting(old_)) return false;
        // Write puts out members and an end marker only, so the shell lines and the program would
        // be lost.
        if (old_.stubSize() > 0) {
            context_.Fail(Shown() + " is self-extracting; change the archive it was made from");
            return false;
        }
        MemberHeader header;
        while (old_.Next(header)) oldMembers_.push_back(header);
        // A rewrite would hold only the members read ahead of the damage and drop the rest, so the
        // archive is refused.
        if (old_.damage()) {
            context_.Fail(Shown() + " is damaged (" + old_.damage()->message() + "); it was not changed");
            return false;
        }
        oldMode_ = old_.permissions();
        // Keeps the archive from being packed into itself when a wildcard covers its own
        // directory.
        if (const auto self = old_.file().identity()) excluded_.push_back({self->device, self->inode});
        return true;
    }

    void Collect(OutputFile& out) {
        excluded_.push_back({out.device(), out.inode()});
        FileCollector collector(context_, excluded_);
        // Without names, f looks on disk for each old member, under the first group's directory or
        // the default one. Directories and symbolic links are passed over.
        if (command_ == 'f' && !context_.line.hasNames()) {
            std::filesystem::path base;
            std::string firstBase = context_.line.groups.empty() ? std::string{} : context_.line.groups[0].base;
            if (!context_.ResolveDirectory(firstBase, false, base)) return;
            for (const MemberHeader& header : oldMembers_)
                if (!header.isDirectory && !header.isSymlink)
                    collector.CollectMember(base / LocalName(header), LocalName(header));
        } else if (context_.line.groups.empty()) {
            collector.Collect({});
        } else {
            for (const NameGroup& group : context_.line.groups) collector.Collect(group);
        }
        files_ = std::move(collector.files);
    }

    // Decides whether a file takes the place of the old member of its name. With a, or when times
    // are ignored, it does so whatever the times. Otherwise it must be newer: a file of time 100
    // does not replace a member of time 100 under u, but does under m, since m deletes only files
    // written in this run. Against a member of time 200, m warns and the file stays on disk. A
    // directory on either side leaves the old member alone.
    bool Replaces(const SourceFile& file, const MemberHeader& old) {
        if (file.isDirectory() || old.isDirectory) return false;
        if (command_ == 'a' || context_.line.ignoreTime) return true;
        if (file.info.mtime > old.mtime) return true;
        if (command_ == 'm' && file.info.mtime == old.mtime) return true;
        if (command_ == 'm')
            context_.Warn(DisplayName(file.memberName) + ": not moved, the archive holds a newer copy");
        else if (!context_.line.quiet)
            Report(DisplayName(file.memberName) + "  up to date");
        return false;
    }

    // Decides which members are kept and which files go in; false when
    // nothing would change.
    bool Plan() {
        NameIndex byName(files_, context_.env.caseInsensitiveNames());
        for (std::size_t i = 0; i < files_.size(); ++i) byName.Insert(i);
        std::vector<bool> placed(files_.size(), false);
        bool changes = false;
        // Old members keep their order, replaced ones their place, and new files go to the end.
        // With old members A, B, C and files B (newer) and D, the plan as old/file pairs is 0/-1,
        // 1/0, 2/-1, -1/1; under f the last pair is left out.
        for (std::size_t index = 0; index < oldMembers_.size(); ++index) {
            const MemberHeader& header = oldMembers_[index];
            Planned entry{static_cast<int>(index), -1};
            const auto found = byName.Find(LocalName(header));
            if (found && !placed[*found]) {
                // Marked even when Replaces then says no, or the loop below would add the file a
                // second time as a new member. If two old members share a name, the first one
                // found takes the file and the second is kept as it is.
                placed[*found] = true;
                if (Replaces(files_[*found], header)) entry.file = static_cast<int>(*found), changes = true;
            }
            plan_.push_back(entry);
        }
        for (std::size_t i = 0; i < files_.size(); ++i) {
            if (placed[i] || command_ == 'f') continue;
            plan_.push_back({-1, static_cast<int>(i)});
            changes = true;
        }
        if (changes) return true;
        // Finding nothing is an error only where an archive was to be made; an existing one is
        // merely reported as unchanged.
        if (oldMembers_.empty() && !context_.ArchiveExists())
            context_.Fail("no files to add; " + Shown() + " was not made");
        else if (!context_.line.quiet)
            Report(Shown() + ": nothing to change");
        return false;
    }

    WriteSettings SettingsFor(const SourceFile& file) const {
        WriteSettings settings;
        settings.level = context_.line.headerLevel;
        settings.encode.method = context_.line.method;
        settings.encode.optimal = context_.line.optimal;
        settings.encode.jobs = context_.line.jobs;
        // Setting 1 stores every file uncompressed, setting 2 only those whose extension
        // IsStoredType knows, and others none.
        settings.store = context_.line.store == 1 || (context_.line.store == 2 && IsStoredType(file.memberName));
        return settings;
    }

    bool IsStoredType(const std::string& name) const {
        std::string base = BaseName(name);
        auto dot = base.rfind('.');
        // Only the part after the last dot counts: backup.tar.zip gives zip, README gives an empty
        // extension.
        std::string extension = dot == std::string::npos ? std::string{} : base.substr(dot + 1);
        for (const char* known : ArchiveExtensions)
            if (ExtensionMatches(known, extension)) return true;
        for (const std::string& pattern : context_.line.storeExtensions)
            if (pattern.empty() ? extension.empty() : ExtensionMatches(pattern, extension)) return true;
        return false;
    }

    static bool ExtensionMatches(const std::string& pattern, const std::string& extension);

    void Write(RewrittenFile& rewritten, OutputFile& out, bool exists) {
        PreparedQueue queue(context_.line.jobs);
        std::size_t ahead = 0;  // the plan entries looked at for the queue
        for (std::size_t i = 0; i < plan_.size(); ++i) {
            // Looks ahead in the plan and starts preparing suitable files until the queue is full.
            // The test ahead <= i makes sure entry i itself has been looked at before Has(i) is
            // asked. Results are taken by plan index, so members are written in plan order
            // whichever is prepared first.
            for (; ahead < plan_.size() && (ahead <= i || !queue.Full()); ++ahead) {
                const int file = plan_[ahead].file;
                if (file >= 0 && queue.Suits(files_[file])) queue.Start(ahead, files_[file], SettingsFor(files_[file]));
            }
            const Planned& entry = plan_[i];
            std::optional<PreparedMember> prepared;
            if (queue.Has(i)) prepared = queue.Take(i);
            // When AddFile fails, control falls through to the copy of the old member. A new file
            // has none, so nothing is written for it and the run goes on.
            if (entry.file >= 0 && AddFile(out, entry, prepared)) continue;
            if (entry.old >= 0) CopyMember(out, old_.file(), oldMembers_[entry.old]);
        }
        // LHA readers take a header size of 0 as the end of the archive.
        const std::uint8_t endMarker = 0;
        out.Write(&endMarker, 1);
        rewritten.Commit(exists ? oldMode_ : RewrittenFile::UnderUmask(0666));
        // Set only after Commit has returned, so an exception on the way leaves it false and m
        // deletes nothing.
        committed_ = true;
        if (!context_.line.quiet)
            Report(std::to_string(count_) + (count_ == 1 ? " file, " : " files, ") + std::to_string(original_) +
                   " -> " + std::to_string(packed_) + " bytes, " + Ratio(packed_, original_));
    }

    // False when the file could not go in; an old member it was to replace stays.
    bool AddFile(OutputFile& out, const Planned& entry, const std::optional<PreparedMember>& prepared) {
        const SourceFile& file = files_[entry.file];
        Moved moved{entry.file, {}};
        // A file that was not queued, or whose prepared result is not ready for use, is read and
        // encoded here instead.
        const Outcome failure = prepared && prepared->ready
                                    ? WritePrepared(out, file, SettingsFor(file), *prepared, moved.member)
                                    : WriteMember(out, file, SettingsFor(file), moved.member);
        if (failure) {
            context_.Warn(DisplayName(file.memberName) + ": " + failure->message() +
                          (entry.old >= 0 ? "; the old copy stays" : "; not added"));
            return false;
        }
        const MemberHeader& header = moved.member.header;
        if (!header.isDirectory) {
            ++count_;
            original_ += header.originalSize;
            packed_ += header.packedSize;
        }
        if (!context_.line.quiet)
            Report(DisplayName(file.memberName) + (header.isDirectory ? "/" : "") + "  " + header.method + " " +
                   std::to_string(header.originalSize) + " -> " + std::to_string(header.packedSize) + " " +
                   Ratio(header.packedSize, header.originalSize) + "  " + (entry.old >= 0 ? "replaced" : "added"));
        // Only files written in this run are noted, so those that failed or were held back as
        // older can never be deleted. Directories are left on disk.
        if (!header.isDirectory && command_ == 'm') moved_.push_back(moved);
        return true;
    }

    // One line of the report, indented by a blank. Built by appending: where
    // g++ 12 inlines `" " + text` on a temporary deep enough (-O3), it takes
    // the insert for an overlapping copy and warns (-Wrestrict) falsely.
    void Report(const std::string& text) {
        std::string line(1, ' ');
        line += text;
        context_.Say(line);
    }

    void DeleteMovedFiles() {
        Archive check;
        // The archive is opened afresh by its path, so what is checked is the renamed file and not
        // what this run remembers of it.
        if (check.Open(context_.archivePath)) return context_.Fail("cannot read back " + Shown() + "; no file deleted");
        std::map<std::uint64_t, MemberHeader> written;
        MemberHeader header;
        while (check.Next(header)) written[header.headerOffset] = header;
        std::size_t deleted = 0;
        for (const Moved& moved : moved_) {
            const SourceFile& file = files_[moved.file];
            const Outcome failure = VerifiedCopy(check, written, moved);
            // Decoding the copy can take a while, so the file's state is compared after it, right
            // before the unlink, to catch changes made in the meantime.
            if (!failure && Unchanged(file, moved.member)) {
                if (UnlinkPath(file.hostPath()) == 0)
                    ++deleted;
                else
                    context_.Warn(DisplayName(file.memberName) + ": cannot delete it");
            } else {
                context_.Warn(DisplayName(file.memberName) + ": not deleted, " +
                              (failure ? failure->message() : "it changed while being moved"));
            }
        }
        if (!context_.line.quiet) Report(std::to_string(deleted) + (deleted == 1 ? " file moved" : " files moved"));
    }

    static Outcome VerifiedCopy(Archive& check, const std::map<std::uint64_t, MemberHeader>& written,
                                const Moved& moved) {
        auto found = written.find(moved.member.header.headerOffset);
        // The checksum in the header read back must equal the one taken from the source bytes;
        // after that the data must also decode without failure.
        if (found == written.end() || found->second.crc != moved.member.sourceCrc)
            return Failure(FailureKind::Corrupt, "its copy in the archive does not check");
        CrcSink discard;
        if (const Outcome failure = DecodeMember(check.file(), found->second, discard))
            return Failure(failure->kind(), std::string("its copy in the archive: ") + failure->what());
        return std::nullopt;
    }

    // The file still holds the bytes that were archived: it stood still while
    // it was read and has not been touched since.
    static bool Unchanged(const SourceFile& file, const WrittenMember& member) {
        struct stat now {};
        // readSteadily covers the time of reading, the comparison with readState the time since. A
        // file that can no longer be examined counts as changed.
        return member.readSteadily && StatPath(file.hostPath(), now) == 0 && SameFileState(now, member.readState);
    }

    Context& context_;
    char command_;
    // Stays open until the run ends, since Write copies the kept members out of it.
    Archive old_;
    std::vector<MemberHeader> oldMembers_;
    // The old archive, where it has an identity, and the new file being written; neither may be
    // collected as input.
    std::vector<FileCollector::FileId> excluded_;
    mode_t oldMode_ = 0644;
    std::vector<SourceFile> files_;
    std::vector<Planned> plan_;
    std::vector<Moved> moved_;
    bool committed_ = false;
    // Totals for the closing report line; directories and kept old members are not counted.
    std::uint64_t count_ = 0, original_ = 0, packed_ = 0;
};

bool Update::ExtensionMatches(const std::string& pattern, const std::string& extension) {
    return kestrun::MatchesDosWildcard(pattern, extension);
}

}  // namespace

void RunUpdate(Context& context) { Update(context).Run(); }

}  // namespace lha

// e and x: extraction; t: test; p: print to standard output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "lha/commands.h"
#include "lha/decoded_queue.h"
#include "lha/display_name.h"
#include "lha/member_data.h"
#include "lha/member_extractor.h"

namespace lha {
namespace {

// For t: decoding does the checking, and the bytes themselves are dropped.
class DiscardSink : public ByteSink {
public:
    void Write(const std::uint8_t*, std::size_t) override {}
};

class OutputSink : public ByteSink {
public:
    explicit OutputSink(Environment& env) : env_(env) {}
    void Write(const std::uint8_t* data, std::size_t size) override {
        env_.outData(std::string_view(reinterpret_cast<const char*>(data), size));
    }

private:
    Environment& env_;
};

// True for "d:FILE.TXT" and for a name that begins with a separator; "docs/FILE.TXT" stays a plain
// member name. The drive form counts whatever the syntax.
bool HasLocation(const std::string& name, bool dosSyntax) {
    if (name.size() >= 2 && name[1] == ':') return true;
    return !name.empty() && IsSeparator(name[0], dosSyntax);
}

// A name given with a drive or from the root ("d:\tree\FILE.TXT") names
// where to put the member as well: its directory becomes a base directory.
void SplitLocatedNames(CommandLine& line, bool dosSyntax) {
    std::vector<NameGroup> groups;
    for (NameGroup& group : line.groups) {
        // Gathers the group's names that have no location; they keep the group's own base.
        NameGroup plain{group.base, {}};
        for (const std::string& name : group.names) {
            if (!HasLocation(name, dosSyntax)) {
                plain.names.push_back(name);
                continue;
            }
            std::size_t cut = name.size();
            while (cut > 0 && !IsSeparator(name[cut - 1], dosSyntax) && name[cut - 1] != ':') --cut;
            // "d:\tree\FILE.TXT" becomes base "d:\tree\" with the name "FILE.TXT", and
            // "d:FILE.TXT" becomes base "d:". These groups stand before the plain rest of their
            // group, so they get the first chance at a member.
            groups.push_back({name.substr(0, cut), {name.substr(cut)}});
        }
        // If all names of a group were located, `plain` is empty and must not be added: a group
        // without names selects every member. A group that came without names means just that and
        // is kept.
        if (!plain.names.empty() || group.names.empty()) groups.push_back(plain);
    }
    line.groups = groups;
}

// Handles one selected member at a time for e, x, t and p, and adds up the totals for the summary.
// Finish is called once, after the last member.
class Extraction {
public:
    explicit Extraction(Context& context) : context_(context) {}

    // `decoded`: the member's data when it was decoded ahead.
    void Member(RandomAccess& archive, const MemberHeader& header, int group, DecodedMember* decoded) {
        std::string name = LocalName(header);
        char command = context_.line.command;
        if (command == 't') return Test(archive, header, name, decoded);
        if (command == 'p') return Print(archive, header, name, decoded);
        // Null when the base directory could not be had. That was reported at the first member of
        // the group, so the others are passed over silently.
        MemberExtractor* extractor = ExtractorFor(group);
        if (!extractor) return;
        ExtractOptions options;
        options.withPaths = command == 'x' || context_.line.withPaths;
        options.ignoreTime = context_.line.ignoreTime;
        options.numberedCopies = context_.line.messages == 2;
        options.keepMacBinary = context_.line.keepMacBinary;
        IdentifyArchive(archive, options);
        ExtractResult result = extractor->Extract(archive, header, name, options, decoded);
        std::string shown = DisplayName(options.withPaths ? name : BaseName(name));
        if (result.outcome == ExtractOutcome::Extracted) {
            Report(header, shown + (result.writtenAs.empty() ? "" : " as " + DisplayName(result.writtenAs)),
                   "extracted");
        } else if (result.outcome == ExtractOutcome::Skipped) {
            // A skipped directory gives no message and leaves the exit status alone.
            if (!header.isDirectory) context_.Warn(shown + ": skipped, " + result.message);
        } else {
            context_.Fail(shown + ": " + result.message);
        }
    }

    // The directories are finished before the descriptors are closed, because each extractor was
    // made on one of them.
    void Finish() {
        // A directory that could not be reached has no extractor.
        for (auto& [group, extractor] : extractors_)
            if (extractor) extractor->FinishDirectories();
        for (int fd : directoryFds_) close(fd);
    }

    std::uint64_t count = 0, original = 0, packed = 0;

private:
    // The archive's own file, which no member may overwrite: looked up once.
    void IdentifyArchive(RandomAccess& archive, ExtractOptions& options) {
        // The address is only compared, never followed. The pair is cleared first, so that an
        // archive without an identity does not keep the one before it.
        if (&archive != identified_) {
            identified_ = &archive;
            archiveSelf_ = {};
            if (const auto self = archive.identity()) archiveSelf_ = {self->device, self->inode};
        }
        options.archiveDevice = archiveSelf_.first;
        options.archiveInode = archiveSelf_.second;
    }

    void Report(const MemberHeader& header, const std::string& name, const std::string& verb) {
        // Counted before the quiet return: RunExtract takes a count of 0 as a sign that no name
        // matched. For p the return keeps report lines out of the printed bytes.
        ++count;
        original += header.originalSize;
        packed += header.packedSize;
        if (context_.line.quiet || context_.line.command == 'p') return;
        context_.Say(" " + name + "  " + DisplayName(header.method) + " " +
                     Ratio(header.packedSize, header.originalSize) + "  " + verb);
    }

    void Test(RandomAccess& archive, const MemberHeader& header, const std::string& name, DecodedMember* decoded) {
        DiscardSink discard;
        // Directories and links pass without decoding. A member decoded ahead for t had its bytes
        // dropped by the worker, so WriteTo merely waits for the end and returns the result.
        const Outcome failure = header.isDirectory || header.isSymlink ? std::nullopt
                                : decoded                              ? decoded->WriteTo(discard)
                                                                       : DecodeMember(archive, header, discard);
        if (!failure)
            Report(header, DisplayName(name), "tested");
        else
            context_.Fail(DisplayName(name) + ": " + failure->what());
    }

    void Print(RandomAccess& archive, const MemberHeader& header, const std::string& name, DecodedMember* decoded) {
        if (header.isDirectory || header.isSymlink) return;
        OutputSink out(context_.env);
        // The bytes go out as they are decoded, so those before a fault are already printed when
        // the failure is reported.
        const Outcome failure =
            decoded ? decoded->WriteTo(out) : DecodeMember(archive, header, out, !context_.line.keepMacBinary);
        if (failure)
            context_.Fail(DisplayName(name) + ": " + failure->what());
        else
            Report(header, name, "printed");
    }

    // Makes the extractor of a group at its first member and keeps it. A failure is kept too, as
    // null, so that it is reported once and not for each member.
    MemberExtractor* ExtractorFor(int group) {
        auto found = extractors_.find(group);
        if (found != extractors_.end()) return found->second.get();
        const auto& groups = context_.line.groups;
        // Without any groups the number is 0 and the base empty, which ResolveDirectory takes as
        // the current directory.
        std::string base = group < static_cast<int>(groups.size()) ? groups[group].base : std::string{};
        std::filesystem::path directory;
        if (!context_.ResolveDirectory(base, true, directory)) return extractors_[group] = nullptr, nullptr;
        int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            context_.Fail("cannot open directory " + DisplayName(base));
            return extractors_[group] = nullptr, nullptr;
        }
        // This list owns the descriptor from here on; Finish closes it.
        directoryFds_.push_back(fd);
        const Environment* dos = context_.env.caseInsensitiveNames() ? &context_.env : nullptr;
        return (extractors_[group] = std::make_unique<MemberExtractor>(fd, dos)).get();
    }

    Context& context_;
    std::map<int, std::unique_ptr<MemberExtractor>> extractors_;
    std::vector<int> directoryFds_;
    const RandomAccess* identified_ = nullptr;
    std::pair<dev_t, ino_t> archiveSelf_{};
};

// The selected members in archive order. With several jobs the small ones
// among the next few are decoded on worker threads meanwhile; with one,
// each is decoded when its turn comes.
class SelectedMembers {
public:
    struct Selected {
        MemberHeader header;
        int group = 0;
        std::shared_ptr<DecodedMember> decoded;
        // Whatever part of it was not wanted: its worker stops.
        void Drop() {
            // The worker may be waiting for room to hand over a piece. Letting go of the pointer
            // alone would not wake it; Abandon does.
            if (decoded) decoded->Abandon();
            decoded.reset();
        }
        ~Selected() { Drop(); }
    };

    SelectedMembers(Context& context, Archive& archive)
        : context_(context),
          archive_(archive),
          queue_(context.line.jobs, ArchiveFd(archive), archive.file().Size()),
          window_(queue_.Active() ? queue_.Window() : 1) {}

    // Gives back the last member's data, starts what now fits, and reads on only while everything
    // read so far has been started. With no active queue the window is 1, and this reads up to the
    // next selected member.
    bool Next(Selected& member) {
        member.Drop();
        StartWaiting();
        while (!ended_ && ahead_.size() < window_ && started_ == ahead_.size()) {
            ReadOne();
            StartWaiting();
        }
        if (ahead_.empty()) return false;
        member.header = std::move(ahead_.front().header);
        member.group = ahead_.front().group;
        // A member left to the writer has no entry here. `decoded` then stays null, and Extraction
        // decodes the member itself.
        if (queue_.Has(taken_)) member.decoded = queue_.Take(taken_);
        ahead_.pop_front();
        // At least 1 before this: with nothing pending, the queue accepts a member of any size, so
        // the one at the front has been started. The two steps together leave taken_ + started_,
        // the next key, unchanged.
        --started_;
        ++taken_;
        return true;
    }

private:
    struct Ahead {
        MemberHeader header;
        int group;
        bool queued;  // to be decoded on the queue, rather than by the writer
    };

    // Members start in archive order, each once there is room for it: a
    // worker waiting for the writer to take its pieces then never holds
    // back a member before its own.
    void StartWaiting() {
        const char command = context_.line.command;
        // Has to agree with what Test and Print ask of DecodeMember, or the result would depend on
        // the number of jobs.
        const bool forkOnly = command != 't' && !context_.line.keepMacBinary;
        const bool keepData = command != 't';
        for (; started_ < ahead_.size(); ++started_) {
            const Ahead& next = ahead_[started_];
            if (!next.queued) continue;
            // Stops at the first member without room, even if a smaller one behind it would fit.
            if (!queue_.Fits(next.header, keepData)) return;
            // With taken_ at 5 and started_ at 2 the key is 7, which is the value of taken_ when
            // this member reaches the front.
            queue_.Start(taken_ + started_, archive_.file(), next.header, forkOnly, keepData);
        }
    }

    // Large members are read by their workers straight from the file.
    static int ArchiveFd(Archive& archive) { return archive.file().fd(); }

    // May add nothing, at the end or when no group selects the member; the loop in Next then goes
    // round again.
    void ReadOne() {
        MemberHeader header;
        if (!archive_.Next(header)) {
            ended_ = true;
            return;
        }
        const int group = SelectingGroup(context_, LocalName(header));
        if (group < 0) return;
        const bool queued = queue_.Active() && queue_.Suits(header);
        ahead_.push_back({std::move(header), group, queued});
    }

    Context& context_;
    Archive& archive_;
    // Must be declared before window_, whose initial value is asked of the queue.
    DecodedQueue queue_;
    const std::size_t window_;
    std::deque<Ahead> ahead_;
    std::size_t started_ = 0;  // of ahead_, those started or left to the writer
    std::size_t taken_ = 0;    // the key of the member at the front
    bool ended_ = false;
};

}  // namespace

void RunExtract(Context& context) {
    // Comes before any member is selected, because group numbers are positions in the list this
    // rewrites.
    SplitLocatedNames(context.line, context.dosSyntax);
    Archive archive;
    if (!context.ResolveArchive() || !context.OpenExisting(archive)) return;
    Extraction extraction(context);
    {
        SelectedMembers members(context, archive);
        // Declared after `members` so that it goes first. The queue's destructor abandons only
        // members not yet taken and then waits for the workers; one still filling this member
        // would otherwise never stop.
        SelectedMembers::Selected member;
        while (members.Next(member))
            extraction.Member(archive.file(), member.header, member.group, member.decoded.get());
    }
    extraction.Finish();
    // Asked after the loop: the members before the damage have been dealt with by now, and the run
    // still ends with status 2.
    if (archive.damage()) context.Fail(DisplayName(context.line.archive) + ": " + archive.damage()->what());
    if (context.line.command == 'p') return;
    // A count of 0 can also mean that the selected members failed or were skipped. The status is
    // then no longer 0, and this message would be wrong.
    if (extraction.count == 0 && context.status == 0 && context.line.hasNames())
        context.Warn("no member matches the names given");
    if (context.line.quiet) return;
    // Built by appending: g++ 12 at -O3 warns falsely on `" " + std::string`.
    std::string summary = " ";
    summary += std::to_string(extraction.count);
    summary += extraction.count == 1 ? " file " : " files ";
    summary += context.line.command == 't' ? "tested" : "extracted";
    // The sum of the original sizes, not the packed ones, as in " 3 files extracted, 4096 bytes".
    summary += ", " + std::to_string(extraction.original) + " bytes";
    context.Say(summary);
}

}  // namespace lha

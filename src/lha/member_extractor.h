#pragma once
// Writing members into a directory, and nowhere else: each directory of a
// member's path is opened without following symbolic links, and a file is
// written under a temporary name that takes its own name only once its CRC
// has checked.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lha/decoded_queue.h"
#include "lha/descriptor.h"
#include "lha/environment.h"
#include "lha/member_header.h"
#include "lha/random_access.h"

namespace lha {

// Splits a stored path into the components to create below the extraction
// directory: drive letters and leading separators are dropped, "." parts
// too. False with a reason for a path with "..", or nothing left.
bool SafeComponents(const std::string& path, std::vector<std::string>& parts, std::string& why);

struct ExtractOptions {
    bool withPaths = true;        // x; e drops the directories
    bool ignoreTime = false;      // replace an existing file even if it is newer
    bool numberedCopies = false;  // keep an existing file, write NAME.000 ...
    bool keepMacBinary = false;   // write a MacLHA member's whole MacBinary stream, not its fork
    // The archive being read, never to be replaced by one of its members.
    dev_t archiveDevice = 0;
    ino_t archiveInode = 0;
};

enum class ExtractOutcome { Extracted, Skipped, Failed };

struct ExtractResult {
    ExtractOutcome outcome = ExtractOutcome::Failed;
    std::string message;    // why skipped or failed
    std::string writtenAs;  // the name written, when it differs
};

class MemberExtractor {
public:
    // `baseFd`: the extraction directory, not owned. With `dos` (the virtual
    // DOS, whose names it matches) a name is that of an existing entry of the
    // same DOS name, whatever its case, and a name DOS could not create is
    // refused.
    explicit MemberExtractor(int baseFd, const Environment* dos = nullptr);
    // `decoded`: the member's data decoded ahead, when it was; it is decoded
    // from `archive` as it is written otherwise.
    ExtractResult Extract(RandomAccess& archive, const MemberHeader& header, const std::string& name,
                          const ExtractOptions& options, DecodedMember* decoded = nullptr);
    // Gives the directories of directory members their stored times, once
    // their contents are written.
    void FinishDirectories();

private:
    // The directory of parts[0, count) below the base, made where missing;
    // fails, `directory` -1, where it cannot be. The descriptor stays the
    // extractor's.
    [[nodiscard]] Outcome OpenDirectories(const std::vector<std::string>& parts, std::size_t count, int& directory);
    ExtractResult ExtractFile(RandomAccess& archive, const MemberHeader& header, int directoryFd,
                              const std::string& name, const ExtractOptions& options, DecodedMember* decoded);
    // The look at an existing entry of the member's name: where the file
    // goes, or why it does not.
    struct Placement {
        std::optional<ExtractResult> refusal;
        std::string target;
        bool numbered;  // a numbered copy beside the existing file
        bool replaces;  // the existing file, replaced once the member is whole
    };
    Placement Place(int directoryFd, const std::string& name, const MemberHeader& header,
                    const ExtractOptions& options) const;

    // The name to use in a directory: an existing entry's spelling on DOS.
    std::string NameIn(int directoryFd, const std::string& name) const;

    int baseFd_;
    const Environment* dos_;
    mode_t umask_;  // read once: reading it means setting it twice
    Descriptor lastDirectory_;
    std::vector<std::string> lastParts_;
    // The last directory was made by this run: any entry in it is one
    // linked since, so a file's name is looked at only when its link
    // finds the name taken.
    bool lastMade_ = false;
    struct DirectoryTime {
        std::vector<std::string> parts;
        std::int64_t mtime;
    };
    std::vector<DirectoryTime> directories_;
};

}  // namespace lha

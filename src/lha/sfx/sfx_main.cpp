// The extractor of a self-extracting archive: `kestrun-lha-sfx ARCHIVE
// [DIRECTORY]` extracts every member, with its stored path, into the current
// directory or the one named, safely. The archive's shell lines run it on
// the archive itself.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "lha/archive.h"
#include "lha/display_name.h"
#include "lha/member_extractor.h"

namespace {

// The status is the gravest thing met: 0 when nothing had to be reported on stderr, 1 when a
// member was skipped, 2 when one failed or the archive is damaged. The archive's shell lines hand
// it on as their own exit status.
int ExtractAll(lha::Archive& archive, int directory, const char* program) {
    lha::MemberExtractor extractor(directory);
    int status = 0;
    lha::MemberHeader header;
    while (archive.Next(header)) {
        std::string name = lha::LocalName(header);
        lha::ExtractResult result = extractor.Extract(archive.file(), header, name, {});
        std::string shown = lha::DisplayName(name);
        if (result.outcome == lha::ExtractOutcome::Extracted) {
            std::printf(" %s  extracted\n", shown.c_str());
        } else if (result.outcome == lha::ExtractOutcome::Failed) {
            std::fprintf(stderr, "%s: %s: %s\n", program, shown.c_str(), result.message.c_str());
            status = 2;
        } else if (!header.isDirectory) {
            std::fprintf(stderr, "%s: %s: skipped, %s\n", program, shown.c_str(), result.message.c_str());
            // A skip that follows a failure must not lower 2 to 1.
            if (status == 0) status = 1;
        }
    }
    extractor.FinishDirectories();
    // Next ends the loop on damage just as it does at the end of the archive; only damage() tells
    // the two apart. The members ahead of the damage have been dealt with by then.
    if (archive.damage()) {
        std::fprintf(stderr, "%s: %s\n", program, archive.damage()->what());
        status = 2;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s ARCHIVE [DIRECTORY]\n", argv[0]);
        return 2;
    }
    const char* target = argc > 2 ? argv[2] : ".";
    lha::Archive archive;
    if (const lha::Outcome failure = archive.Open(argv[1])) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], failure->what());
        return 2;
    }
    int directory = open(target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        std::fprintf(stderr, "%s: cannot open directory %s\n", argv[0], target);
        return 2;
    }
    // Messages name the archive, since argv[0] is the temporary copy that the shell lines delete
    // afterwards.
    int status = ExtractAll(archive, directory, argv[1]);
    close(directory);
    return status;
}

// The program at the head of a self-extracting archive: extracts the archive
// that follows it into the current directory (or the one named), with the
// stored paths, safely.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "lha/archive.h"
#include "lha/display_name.h"
#include "lha/member_extractor.h"
#include "lha/self_extractor.h"

int main(int argc, char** argv) {
    const char* target = argc > 1 ? argv[1] : ".";
    int self = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    int directory = open(target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (self < 0 || directory < 0) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], self < 0 ? "this program" : target);
        return 2;
    }
    auto file = std::make_unique<lha::FileRandomAccess>(self);
    std::uint64_t start = lha::ElfImageSize(*file);
    lha::Archive archive;
    std::string error;
    if (!archive.Open(std::move(file), error, start)) {
        std::fprintf(stderr, "%s: no archive found in this program\n", argv[0]);
        return 2;
    }
    lha::MemberExtractor extractor(directory);
    int status = 0;
    lha::MemberHeader header;
    while (archive.Next(header)) {
        std::string name = lha::LocalName(header);
        lha::ExtractResult result = extractor.Extract(archive.file(), header, name, {});
        std::string shown = lha::DisplayName(name);
        if (result.outcome == lha::ExtractOutcome::Extracted)
            std::printf(" %s  extracted\n", shown.c_str());
        else if (result.outcome == lha::ExtractOutcome::Failed)
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], shown.c_str(), result.message.c_str()), status = 2;
        else if (!header.isDirectory)
            std::fprintf(stderr, "%s: %s: skipped, %s\n", argv[0], shown.c_str(), result.message.c_str()), status = status ? status : 1;
    }
    extractor.FinishDirectories();
    if (!archive.error().empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], archive.error().c_str());
        status = 2;
    }
    return status;
}

// libFuzzer target for the archive reader: any bytes are walked as an
// archive (a program stub searched past), every member's header parsed, its
// name made safe and shown, and its data (a MacBinary member's fork) decoded
// and checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lha/archive.h"
#include "lha/display_name.h"
#include "lha/member_data.h"
#include "lha/member_extractor.h"

namespace {

// Members claiming more than this are not decoded: a few bytes of
// zero-length codes can stand for gigabytes, which says nothing new.
constexpr std::uint64_t kLargestDecoded = 1 << 20;

// What a member writes never exceeds its declared size, MacBinary fork or not.
class Discard : public lha::ByteSink {
public:
    explicit Discard(std::uint64_t limit) : left_(limit) {}
    void Write(const std::uint8_t*, std::size_t size) override {
        if (size > left_) std::abort();
        left_ -= size;
    }

private:
    std::uint64_t left_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lha::Archive archive;
    std::string error;
    if (archive.Open(std::make_unique<lha::MemoryRandomAccess>(data, size))) return 0;
    lha::MemberHeader header;
    // Each member lies past the one before and inside the input, so the
    // walk ends; a header read twice would be a loop.
    std::uint64_t previousEnd = 0;
    bool first = true;
    while (archive.Next(header)) {
        if ((!first && header.headerOffset < previousEnd) || header.endOffset() > size ||
            header.dataOffset <= header.headerOffset)
            std::abort();
        first = false;
        previousEnd = header.endOffset();
        std::string name = lha::LocalName(header);
        std::vector<std::string> parts;
        lha::SafeComponents(name, parts, error);
        lha::DisplayName(name);
        lha::DisplayName(header.linkTarget);
        if (header.originalSize > kLargestDecoded) continue;
        Discard discard(header.originalSize);
        (void)lha::DecodeMember(archive.file(), header, discard, true);
    }
    return 0;
}

// libFuzzer target for the archive reader: any bytes are walked as an
// archive (a program stub searched past), every member's header parsed, its
// name made safe and shown, and its data decoded and checked.
#include <cstddef>
#include <cstdint>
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

class Discard : public lha::ByteSink {
public:
    void Write(const std::uint8_t*, std::size_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lha::Archive archive;
    std::string error;
    if (!archive.Open(std::make_unique<lha::MemoryRandomAccess>(data, size), error)) return 0;
    lha::MemberHeader header;
    for (int members = 0; members < 10000 && archive.Next(header); ++members) {
        std::string name = lha::LocalName(header);
        std::vector<std::string> parts;
        lha::SafeComponents(name, parts, error);
        lha::DisplayName(name);
        lha::DisplayName(header.linkTarget);
        if (header.originalSize > kLargestDecoded) continue;
        Discard discard;
        lha::DecodeMember(archive.file(), header, discard, error);
    }
    return 0;
}

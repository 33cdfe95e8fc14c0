// A decoder stops at the member's declared size, whatever its data says:
// matches that would run past it are cut, in every block of the output.
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "legacy_encoders.h"

using namespace codec_test;

namespace {

// Output is delivered in blocks of this size; a match crossing an earlier
// block's end near the declared size used to run on past it.
constexpr std::uint64_t Block = 1 << 17;

struct Encoded {
    const char* method;
    Bytes packed;
};

std::vector<Encoded> LongRunsInEveryMethod() {
    const Bytes data(Block + 4096, 'a');
    std::vector<Encoded> all;
    for (int method : {5, 6, 7}) {
        lha::EncodeOptions options;
        options.method = method;
        all.push_back({method == 5 ? "-lh5-" : method == 6 ? "-lh6-" : "-lh7-", EncodeAll(options, data)});
    }
    for (const OldMethod& m : OldMethods) all.push_back({m.method, m.encode(data)});
    return all;
}

}  // namespace

TEST(DeclaredSize, NoMethodWritesPastIt) {
    for (const Encoded& e : LongRunsInEveryMethod()) {
        for (std::uint64_t declared = Block - 600; declared <= Block + 64; ++declared) {
            Bytes out;
            DecodeAll(e.method, e.packed, declared, out);
            ASSERT_EQ(out.size(), declared) << e.method;
            ASSERT_EQ(out, Bytes(declared, 'a')) << e.method << " declared " << declared;
        }
    }
}

TEST(DeclaredSize, ShortStaticHuffmanMemberClaimingMore) {
    // Six bytes of -lh7- data declaring 261,989 bytes once wrote megabytes.
    const Bytes packed = {0xff, 0xff, 0x11, 0x00, 0x0e, 0x50};
    for (std::uint64_t packedSize : {packed.size(), packed.size() + 100}) {
        MemorySource in(packed);
        MemorySink sink;
        (void)lha::Decode("-lh7-", in, packedSize, 261989, sink);  // only the size written matters
        EXPECT_LE(sink.bytes.size(), 261989u);
    }
}

// -lh5- blocks written by hand, for the table shapes an encoder of ours
// never makes.
#include <gtest/gtest.h>

#include "codec_test_support.h"
#include "lha/codec/bit_writer.h"

using namespace codec_test;

namespace {

class BlockWriter {
public:
    BlockWriter() : bits_(sink_, UINT64_MAX) {}
    void Put(std::uint32_t value, int n) { bits_.Put(value, n); }
    // A table of one code, which takes no bits.
    void Single(int countBits, std::uint32_t symbol) {
        Put(0, countBits);
        Put(symbol, countBits);
    }
    Bytes Finish() {
        bits_.Finish();
        return sink_.bytes;
    }

private:
    MemorySink sink_;
    lha::BitWriter bits_;
};

// Long enough that the decoder joins its codes before decoding it.
constexpr std::uint32_t LongBlock = 5000;

// Literal 'a' and the match length 3 coded 0 and 1; the positions 0
// (distance 1) and 13 coded 0 and 1. The lengths of the literal/length
// code are sent with a length code in which 2 (a run of zeros) and 3
// (length 1) are 0 and 1.
void PutTwoCodeTables(BlockWriter& w) {
    w.Put(4, 5);  // length code: four lengths
    w.Put(0, 3);
    w.Put(0, 3);
    w.Put(1, 3);
    w.Put(0, 2);  // none skipped after the third
    w.Put(1, 3);
    w.Put(257, 9);  // literal/length code: 257 lengths
    w.Put(0, 1);
    w.Put(97 - 20, 9);  // zeros up to 'a'
    w.Put(1, 1);        // 'a'
    w.Put(0, 1);
    w.Put(158 - 20, 9);  // zeros up to the first length
    w.Put(1, 1);         // length 3
    w.Put(14, 4);        // position code: fourteen lengths
    w.Put(1, 3);
    for (int p = 1; p < 13; ++p) w.Put(0, 3);
    w.Put(1, 3);
}

}  // namespace

// A block whose literal/length and position codes are each one code of no
// bits, after a block whose codes have lengths: every symbol is the match
// of three bytes at distance 1, and the earlier block's code lengths must
// not leak into it.
TEST(HandMadeBlocks, OneCodeTablesAfterLongerCodes) {
    BlockWriter w;
    w.Put(LongBlock, 16);
    PutTwoCodeTables(w);
    for (std::uint32_t i = 0; i < LongBlock; ++i) w.Put(0, 1);  // 'a'
    w.Put(LongBlock, 16);
    w.Single(5, 0);
    w.Single(9, 256);
    w.Single(4, 0);
    const Bytes packed = w.Finish();

    Bytes out;
    ASSERT_EQ(DecodeAll("-lh5-", packed, 4 * LongBlock, out), Decoded);
    EXPECT_EQ(out, Bytes(4 * LongBlock, 'a'));
}

// A distance past the window is an error even where the whole match fits a
// single lookup: position 13 reaches 8,192 bytes back, beyond -lh4-'s 4 KiB.
TEST(HandMadeBlocks, DistancesBeyondTheWindow) {
    BlockWriter w;
    w.Put(LongBlock, 16);
    PutTwoCodeTables(w);
    for (std::uint32_t i = 0; i < LongBlock; ++i) {
        w.Put(1, 1);       // length 3
        w.Put(1, 1);       // position 13
        w.Put(0xFFF, 12);  // the farthest: 8,192
    }
    const Bytes packed = w.Finish();

    Bytes out;
    EXPECT_EQ(DecodeAll("-lh5-", packed, 3 * LongBlock, out), Decoded);  // the history before the data is spaces
    EXPECT_EQ(out, Bytes(3 * LongBlock, ' '));
    EXPECT_EQ(DecodeAll("-lh4-", packed, 3 * LongBlock, out), lha::FailureKind::Corrupt);
}

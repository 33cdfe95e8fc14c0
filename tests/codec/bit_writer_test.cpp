#include "lha/codec/bit_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lha/codec/memory_streams.h"

namespace {

// The bytes a plain bit-by-bit writer makes of `bits`, MSB first, zero-padded.
std::vector<std::uint8_t> Packed(const std::vector<bool>& bits) {
    std::vector<std::uint8_t> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) bytes[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return bytes;
}

void Append(std::vector<bool>& bits, std::uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) bits.push_back((value >> i) & 1);
}

// Joined chunks are copied by PutBits onto output at any bit offset: the
// result must be the same as putting their bits one at a time.
TEST(BitWriter, PutBitsAtAnyOffsetMatchesBitByBit) {
    std::vector<std::uint8_t> data(300);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const int leads[] = {0, 1, 3, 7, 8, 13, 31, 32};
    const std::uint64_t lengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 2399};
    for (const int lead : leads) {
        for (const std::uint64_t length : lengths) {
            std::vector<std::uint8_t> out;
            lha::VectorSink sink(out);
            lha::BitWriter writer(sink, UINT64_MAX);
            std::vector<bool> expected;
            const std::uint32_t leadValue = 0x5A5A5A5Au & (lead == 32 ? 0xFFFFFFFFu : (1u << lead) - 1);
            writer.Put(leadValue, lead);
            Append(expected, leadValue, lead);
            writer.PutBits(data.data(), length);
            for (std::uint64_t i = 0; i < length; ++i) expected.push_back((data[i / 8] >> (7 - i % 8)) & 1);
            writer.Put(0x15, 5);
            Append(expected, 0x15, 5);
            writer.Finish();
            EXPECT_EQ(out, Packed(expected)) << "lead " << lead << ", length " << length;
        }
    }
}

// Codes of every width up to 56 bits, zero among them, over more than
// one delivery of the writer's buffer: whole bytes go out a word at a time.
TEST(BitWriter, PutOfEveryWidthMatchesBitByBit) {
    std::vector<std::uint8_t> out;
    lha::VectorSink sink(out);
    lha::BitWriter writer(sink, UINT64_MAX);
    std::vector<bool> expected;
    std::uint64_t state = 1;
    for (int i = 0; i < 60000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const int n = static_cast<int>(state >> 58) % 57;
        const std::uint64_t value = n == 0 ? 0 : (state >> 3) & ((std::uint64_t{1} << n) - 1);
        writer.Put(value, n);
        for (int b = n - 1; b >= 0; --b) expected.push_back((value >> b) & 1);
    }
    EXPECT_EQ(writer.BitsWritten(), expected.size());
    writer.Finish();
    ASSERT_GT(out.size(), 2u << 16);
    EXPECT_EQ(out, Packed(expected));
}

}  // namespace

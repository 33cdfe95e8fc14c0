// Code lengths stay within the format's 16 bits and form complete codes.
#include <gtest/gtest.h>

#include <vector>

#include "codec_test_support.h"
#include "lha/codec/huffman_lengths.h"

namespace codec_test {
namespace {

std::uint64_t Kraft(const std::vector<std::uint8_t>& lengths) {
    std::uint64_t sum = 0;
    for (std::uint8_t l : lengths)
        if (l != 0) sum += std::uint64_t{1} << (16 - l);
    return sum;
}

TEST(HuffmanLengths, LimitedToSixteenBitsAndComplete) {
    // Fibonacci weights would need codes of up to 39 bits without the limit.
    std::vector<std::uint32_t> freq(40);
    freq[0] = freq[1] = 1;
    for (std::size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
    std::vector<std::uint8_t> lengths(freq.size());
    lha::LimitedLengths(freq.data(), static_cast<int>(freq.size()), 16, lengths.data());
    for (std::uint8_t l : lengths) {
        EXPECT_GE(l, 1);
        EXPECT_LE(l, 16);
    }
    EXPECT_EQ(Kraft(lengths), 1u << 16);
}

TEST(HuffmanLengths, OptimalWithoutTheLimitAndSingleSymbols) {
    const std::vector<std::uint32_t> freq = {1, 1, 2, 4, 0, 8};
    std::vector<std::uint8_t> lengths(freq.size());
    lha::LimitedLengths(freq.data(), static_cast<int>(freq.size()), 16, lengths.data());
    EXPECT_EQ(lengths, (std::vector<std::uint8_t>{4, 4, 3, 2, 0, 1}));
    const std::vector<std::uint32_t> one = {0, 0, 7};
    std::vector<std::uint8_t> single(one.size(), 9);
    lha::LimitedLengths(one.data(), 3, 16, single.data());
    EXPECT_EQ(single, (std::vector<std::uint8_t>{0, 0, 0}));  // the one-symbol table form
}

// Literal counts that need codes longer than 16 bits still round-trip.
TEST(HuffmanLengths, DeepCodesRoundTrip) {
    const Bytes data = FibonacciBytes();
    for (int method : {5, 7}) {
        for (bool optimal : {false, true}) {
            const Bytes packed = EncodeAll({method, optimal, kQuickRestarts}, data);
            Bytes out;
            ASSERT_EQ(DecodeAll("-lh" + std::to_string(method) + "-", packed, data.size(), out), Decoded);
            EXPECT_TRUE(out == data);
        }
    }
}

}  // namespace
}  // namespace codec_test

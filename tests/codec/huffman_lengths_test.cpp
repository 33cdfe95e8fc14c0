// Code lengths stay within the format's 16 bits and form complete codes.
#include <gtest/gtest.h>

#include <cstdint>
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

// The cost CostedLengths minimises, and the least of it over every complete
// code of lengths 1..maxLength, found by trying them all. A symbol of no
// weight with a spare gain may have a length, which saves its gain.
struct CostModel {
    std::vector<std::uint32_t> freq;
    int maxLength;
    std::vector<int> lengthCost;  // by length, from 0
    std::vector<int> spareGain;   // by symbol; empty for none
};

std::int64_t CodeCost(const CostModel& m, const std::vector<std::uint8_t>& lengths) {
    std::int64_t cost = 0;
    for (std::size_t i = 0; i < m.freq.size(); ++i) {
        if (lengths[i] == 0) continue;
        cost += std::int64_t{m.freq[i]} * lengths[i] + m.lengthCost[lengths[i]];
        if (m.freq[i] == 0) cost -= m.spareGain[i];
    }
    return cost;
}

std::int64_t CheapestCompleteCode(const CostModel& m) {
    std::vector<std::uint8_t> lengths(m.freq.size(), 0);
    std::int64_t best = INT64_MAX;
    auto tryFrom = [&](auto& self, std::size_t i) -> void {
        if (i == m.freq.size()) {
            if (Kraft(lengths) == 1u << 16) best = std::min(best, CodeCost(m, lengths));
            return;
        }
        const bool spare = m.freq[i] == 0 && !m.spareGain.empty() && m.spareGain[i] > 0;
        if (m.freq[i] == 0) self(self, i + 1);
        if (m.freq[i] == 0 && !spare) return;
        for (int l = 1; l <= m.maxLength; ++l) {
            lengths[i] = static_cast<std::uint8_t>(l);
            self(self, i + 1);
        }
        lengths[i] = 0;
    };
    tryFrom(tryFrom, 0);
    return best;
}

TEST(HuffmanLengths, CostedLengthsAreTheCheapestCompleteCode) {
    const std::vector<CostModel> cases = {
        {{5, 1, 1, 2, 9}, 6, {0, 0, 0, 0, 0, 0, 0}, {}},          // plain Huffman
        {{10, 6, 2, 1, 1, 0, 3}, 6, {0, 3, 3, 20, 3, 3, 3}, {}},  // a length dear to send is avoided
        {{40, 1, 1, 1, 1, 1}, 3, {0, 1, 9, 1, 1}, {}},            // under a tight limit
        {{1, 1, 1, 1, 1, 1}, 5, {0, 0, 0, 0, 9, 0}, {}},          // equal weights split over lengths 2 and 4
        {{100, 50, 1, 1}, 4, {0, 7, 2, 6, 5}, {}},
        // Unused symbols take a length where what it saves pays for it.
        {{9, 0, 4, 0, 1}, 4, {0, 1, 1, 1, 1}, {0, 5, 0, 1, 0}},
        {{3, 3, 0, 3, 0, 0}, 4, {0, 2, 2, 2, 2}, {0, 0, 4, 0, 4, 1}},
        {{20, 1, 0, 1}, 5, {0, 1, 1, 1, 1, 1}, {0, 0, 9, 0}},
    };
    for (const CostModel& c : cases) {
        std::vector<std::uint8_t> lengths(c.freq.size(), 99);
        lha::CostedLengths(c.freq.data(), static_cast<int>(c.freq.size()), c.maxLength, c.lengthCost.data(),
                           lengths.data(), c.spareGain.empty() ? nullptr : c.spareGain.data());
        EXPECT_EQ(Kraft(lengths), 1u << 16);
        for (std::size_t i = 0; i < c.freq.size(); ++i) {
            const bool mayHaveLength = c.freq[i] != 0 || (!c.spareGain.empty() && c.spareGain[i] > 0);
            if (c.freq[i] != 0 || !mayHaveLength) {
                EXPECT_EQ(lengths[i] != 0, mayHaveLength);
            }
            EXPECT_LE(lengths[i], c.maxLength);
        }
        EXPECT_EQ(CodeCost(c, lengths), CheapestCompleteCode(c));
    }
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

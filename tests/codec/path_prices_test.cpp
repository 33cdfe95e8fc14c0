// The offers of match lengths, several at once, take exactly the prices and
// steps that offering one length at a time takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "lha/codec/path_prices.h"

namespace codec_test {
namespace {

TEST(PathPrices, OffersOfEveryRunLengthAgreeWithOneAtATime) {
    std::mt19937 generator(7);
    std::vector<std::int32_t> lengthPrice(lha::static_huffman::MaxMatch + 4);
    for (std::int32_t& p : lengthPrice) p = static_cast<std::int32_t>(generator() % 2000);
    // Runs of 1 to 40 lengths, starting anywhere: each vector width, its
    // remainders and prices equal to the target's (which must not win).
    for (std::uint32_t count = 1; count <= 40; ++count) {
        for (int trial = 0; trial < 20; ++trial) {
            const std::uint32_t shortest = 3 + generator() % 200;
            const std::uint32_t longest = std::min<std::uint32_t>(shortest + count - 1, 256);
            const std::int32_t start = static_cast<std::int32_t>(generator() % 3000);
            std::vector<std::int32_t> price(300);
            for (std::size_t len = 0; len < price.size(); ++len) {
                const bool tie = trial % 4 == 1 && len < lengthPrice.size();
                price[len] = trial % 4 == 0 ? lha::Unreached
                             : tie          ? start + lengthPrice[len]
                                            : static_cast<std::int32_t>(generator() % 5000);
            }
            std::vector<std::uint32_t> step(300);
            for (std::uint32_t& s : step) s = generator();
            const std::uint32_t distance = 1 + generator() % 65535;

            std::vector<std::int32_t> expectedPrice = price;
            std::vector<std::uint32_t> expectedStep = step;
            for (std::uint32_t len = shortest; len <= longest; ++len) {
                if (start + lengthPrice[len] < expectedPrice[len]) {
                    expectedPrice[len] = start + lengthPrice[len];
                    expectedStep[len] = len | distance << 16;
                }
            }
            lha::OfferLengths(price.data(), step.data(), lengthPrice.data(), shortest, longest, start, distance);
            ASSERT_EQ(price, expectedPrice) << shortest << ".." << longest;
            ASSERT_EQ(step, expectedStep) << shortest << ".." << longest;
        }
    }
}

}  // namespace
}  // namespace codec_test

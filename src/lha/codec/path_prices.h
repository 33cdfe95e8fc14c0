#pragma once
// The shortest-path sweep of the optimal parse in integer prices: costs in
// fixed-point bits, so that sums are exact and several offers go at once.
#include <array>
#include <cstdint>
#include <limits>

#include "lha/codec/parse_costs.h"
#include "lha/codec/static_huffman_format.h"

namespace lha {

// Prices are in 1/64 bit. A segment of 1 MiB literals at 28 bits each stays
// far below the largest int32, which stands for an offset not yet reached.
constexpr int PriceScale = 64;
constexpr std::int32_t Unreached = std::numeric_limits<std::int32_t>::max();

struct PathPrices {
    PathPrices(const Costs& costs, int np);

    std::array<std::int32_t, 256> literal{};
    // By match length; four entries past the longest, for whole vector loads.
    std::array<std::int32_t, static_huffman::MaxMatch + 4> length{};
    std::array<std::int32_t, 18> position{};
};

// Offers a match of each length in [shortest, longest] that starts at
// price `start`: price[len] (the offset it reaches) takes start +
// lengthPrice[len] where that is lower, and step[len] then records the
// length and `distance`.
void OfferLengths(std::int32_t* price, std::uint32_t* step, const std::int32_t* lengthPrice, std::uint32_t shortest,
                  std::uint32_t longest, std::int32_t start, std::uint32_t distance);

// The same, without a call for the short runs most offers are.
inline void OfferFewLengths(std::int32_t* price, std::uint32_t* step, const std::int32_t* lengthPrice,
                            std::uint32_t shortest, std::uint32_t longest, std::int32_t start, std::uint32_t distance) {
    if (longest - shortest >= 4) return OfferLengths(price, step, lengthPrice, shortest, longest, start, distance);
    for (std::uint32_t len = shortest; len <= longest; ++len) {
        const std::int32_t total = start + lengthPrice[len];
        if (total < price[len]) price[len] = total, step[len] = len | distance << 16;
    }
}

}  // namespace lha

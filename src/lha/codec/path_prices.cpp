#include "lha/codec/path_prices.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lha {
namespace {

std::int32_t Fixed(float bits) { return static_cast<std::int32_t>(std::lround(bits * kPriceScale)); }

}  // namespace

PathPrices::PathPrices(const Costs& costs, int np) {
    using static_huffman::kMaxMatch;
    using static_huffman::kMinMatch;
    for (int byte = 0; byte < 256; ++byte) literal[byte] = Fixed(costs.c[byte]);
    for (int len = kMinMatch; len <= kMaxMatch; ++len) length[len] = Fixed(costs.c[253 + len]);
    for (int code = 0; code < np; ++code) position[code] = Fixed(costs.p[code]);
}

void OfferLengths(std::int32_t* price, std::uint32_t* step, const std::int32_t* lengthPrice, std::uint32_t shortest,
                  std::uint32_t longest, std::int32_t start, std::uint32_t distance) {
    std::uint32_t len = shortest;
#if defined(__SSE2__)
    // Without branches: which offer wins is too random to predict.
    const __m128i starts = _mm_set1_epi32(start);
    const __m128i distances = _mm_set1_epi32(static_cast<std::int32_t>(distance << 16));
    const __m128i four = _mm_set1_epi32(4);
    __m128i lengths = _mm_setr_epi32(static_cast<std::int32_t>(len), static_cast<std::int32_t>(len + 1),
                                     static_cast<std::int32_t>(len + 2), static_cast<std::int32_t>(len + 3));
    for (; len + 3 <= longest; len += 4) {
        auto* priceAt = reinterpret_cast<__m128i*>(price + len);
        auto* stepAt = reinterpret_cast<__m128i*>(step + len);
        const __m128i total =
            _mm_add_epi32(starts, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lengthPrice + len)));
        const __m128i target = _mm_loadu_si128(priceAt);
        const __m128i better = _mm_cmplt_epi32(total, target);
        _mm_storeu_si128(priceAt, _mm_or_si128(_mm_and_si128(better, total), _mm_andnot_si128(better, target)));
        const __m128i steps = _mm_or_si128(distances, lengths);
        _mm_storeu_si128(stepAt,
                         _mm_or_si128(_mm_and_si128(better, steps), _mm_andnot_si128(better, _mm_loadu_si128(stepAt))));
        lengths = _mm_add_epi32(lengths, four);
    }
#endif
    for (; len <= longest; ++len) {
        const std::int32_t total = start + lengthPrice[len];
        const bool better = total < price[len];
        price[len] = better ? total : price[len];
        step[len] = better ? (len | distance << 16) : step[len];
    }
}

}  // namespace lha

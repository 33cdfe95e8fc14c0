/*
 * Turns float bit costs into integer price tables and makes the sweep's basic step: offering a run
 * of match lengths from one offset to the offsets they reach. OfferLengths picks the widest loop
 * that the processor and the run allow, and narrower loops finish what is left. Each loop applies
 * the same strict comparison and packs the same step value, so the result does not depend on which
 * one ran.
 */
#include "lha/codec/path_prices.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#define KESTRUN_X86_VECTORS 1
#endif

namespace lha {
namespace {

// Rounds to the nearest 1/64 bit: 4.3 bits becomes 275.2, stored as 275.
std::int32_t Fixed(float bits) { return static_cast<std::int32_t>(std::lround(bits * PriceScale)); }

// The offers one at a time, from `len` on.
void OfferEach(std::int32_t* price, std::uint32_t* step, const std::int32_t* lengthPrice, std::uint32_t len,
               std::uint32_t longest, std::int32_t start, std::uint32_t distance) {
    for (; len <= longest; ++len) {
        // Without branches: which offer wins is too random to predict.
        const std::int32_t total = start + lengthPrice[len];
        // A tie keeps the earlier offer. An Unreached target loses to any lower sum, but `start`
        // must be a reached price, or the addition could overflow.
        const bool better = total < price[len];
        price[len] = better ? total : price[len];
        // Length goes in the low 16 bits and distance above, so length 3 at distance 5 is stored
        // as 0x50003; a distance must fit in 16 bits.
        step[len] = better ? (len | distance << 16) : step[len];
    }
}

#if KESTRUN_X86_VECTORS
// Four offers at once; returns the first length not offered.
std::uint32_t OfferFours(std::int32_t* price, std::uint32_t* step, const std::int32_t* lengthPrice, std::uint32_t len,
                         std::uint32_t longest, std::int32_t start, std::uint32_t distance) {
    const __m128i starts = _mm_set1_epi32(start);
    const __m128i distances = _mm_set1_epi32(static_cast<std::int32_t>(distance << 16));
    __m128i lengths = _mm_add_epi32(_mm_set1_epi32(static_cast<std::int32_t>(len)), _mm_setr_epi32(0, 1, 2, 3));
    // Only whole groups inside the range are taken, so no entry past `longest` is written: 3..12
    // runs as 3..6 and 7..10, and 11 is returned.
    for (; len + 3 <= longest; len += 4) {
        auto* priceAt = reinterpret_cast<__m128i*>(price + len);
        auto* stepAt = reinterpret_cast<__m128i*>(step + len);
        const __m128i total =
            _mm_add_epi32(starts, _mm_loadu_si128(reinterpret_cast<const __m128i*>(lengthPrice + len)));
        const __m128i target = _mm_loadu_si128(priceAt);
        // Each lane becomes all ones or zero, a mask that picks the new or old value for both
        // price and step.
        const __m128i better = _mm_cmplt_epi32(total, target);
        _mm_storeu_si128(priceAt, _mm_or_si128(_mm_and_si128(better, total), _mm_andnot_si128(better, target)));
        const __m128i steps = _mm_or_si128(distances, lengths);
        _mm_storeu_si128(stepAt,
                         _mm_or_si128(_mm_and_si128(better, steps), _mm_andnot_si128(better, _mm_loadu_si128(stepAt))));
        lengths = _mm_add_epi32(lengths, _mm_set1_epi32(4));
    }
    return len;
}

// Eight offers at once, where the processor has the instructions for it.
__attribute__((target("avx2"))) void OfferEights(std::int32_t* price, std::uint32_t* step,
                                                 const std::int32_t* lengthPrice, std::uint32_t len,
                                                 std::uint32_t longest, std::int32_t start, std::uint32_t distance) {
    const __m256i starts = _mm256_set1_epi32(start);
    const __m256i distances = _mm256_set1_epi32(static_cast<std::int32_t>(distance << 16));
    __m256i lengths =
        _mm256_add_epi32(_mm256_set1_epi32(static_cast<std::int32_t>(len)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (; len + 7 <= longest; len += 8) {
        auto* priceAt = reinterpret_cast<__m256i*>(price + len);
        auto* stepAt = reinterpret_cast<__m256i*>(step + len);
        const __m256i total =
            _mm256_add_epi32(starts, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lengthPrice + len)));
        const __m256i target = _mm256_loadu_si256(priceAt);
        // AVX2 compares signed integers only for greater or equal, so the operands are swapped;
        // ties still keep the old entry.
        const __m256i better = _mm256_cmpgt_epi32(target, total);
        _mm256_storeu_si256(priceAt, _mm256_blendv_epi8(target, total, better));
        const __m256i steps = _mm256_or_si256(distances, lengths);
        _mm256_storeu_si256(stepAt, _mm256_blendv_epi8(_mm256_loadu_si256(stepAt), steps, better));
        lengths = _mm256_add_epi32(lengths, _mm256_set1_epi32(8));
    }
    // At most seven lengths remain: 3..17 leaves 11..14 for this call and 15..17 for the next.
    len = OfferFours(price, step, lengthPrice, len, longest, start, distance);
    OfferEach(price, step, lengthPrice, len, longest, start, distance);
}

// Asked once at start-up; running OfferEights without AVX2 would raise an illegal instruction.
const bool HaveAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

PathPrices::PathPrices(const Costs& costs, int np) {
    using static_huffman::MaxMatch;
    using static_huffman::MinMatch;
    for (int byte = 0; byte < 256; ++byte) literal[byte] = Fixed(costs.c[byte]);
    // Length 3 is symbol 256, just after the literals. Entries below MinMatch stay 0 and would
    // look free, so offers must not start below it.
    for (int len = MinMatch; len <= MaxMatch; ++len) length[len] = Fixed(costs.c[253 + len]);
    for (int code = 0; code < np; ++code) position[code] = Fixed(costs.p[code]);
}

void OfferLengths(std::int32_t* price, std::uint32_t* step, const std::int32_t* lengthPrice, std::uint32_t shortest,
                  std::uint32_t longest, std::int32_t start, std::uint32_t distance) {
    std::uint32_t len = shortest;
#if KESTRUN_X86_VECTORS
    if (HaveAvx2 && longest >= len + 7) return OfferEights(price, step, lengthPrice, len, longest, start, distance);
    len = OfferFours(price, step, lengthPrice, len, longest, start, distance);
#endif
    OfferEach(price, step, lengthPrice, len, longest, start, distance);
}

}  // namespace lha

#include "lha/codec/parse_costs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lha {
namespace {

using namespace static_huffman;

void Share(const std::uint32_t* freq, int n, float* cost, float blank) {
    double total = 0;
    for (int i = 0; i < n; ++i) total += freq[i];
    if (total == 0) {
        std::fill(cost, cost + n, blank);
        return;
    }
    // Dearer than a counted symbol, which costs at most log2(total): with a total of 1022, 12 bits
    // against just under 10.
    const double unseen = std::log2(total + 2) + 2;
    for (int i = 0; i < n; ++i)
        cost[i] = freq[i] == 0 ? static_cast<float>(unseen) : static_cast<float>(std::log2(total / freq[i]));
}

// What a match length the parse did not use costs more than the nearest
// length it did use, in bits.
constexpr float UnusedLengthPenalty = 4.0f;

// Prices each unused match length at most at the nearest used length's price
// plus the penalty (the shorter one where two are as near). Priced as the
// rarest symbol instead, a length that drops out of a parse never comes back,
// even where a run of matches of it would pay for its code: three-byte
// matches in English text, or one length of a file of fixed-size records.
void PriceUnusedLengths(const std::uint32_t* freq, float* cost) {
    constexpr int First = 256;  // the C symbol of the shortest match
    // The nearest used length above each, then below it on the way back.
    std::array<int, NC> above;
    for (int s = NC - 1, next = -1; s >= First; --s) {
        above[s] = next;
        if (freq[s] != 0) next = s;
    }
    for (int s = First, below = -1; s < NC; ++s) {
        if (freq[s] != 0) {
            below = s;
            continue;
        }
        const bool belowNearer = below >= 0 && (above[s] < 0 || s - below <= above[s] - s);
        const int nearer = belowNearer ? below : above[s];
        if (nearer >= 0) cost[s] = std::min(cost[s], cost[nearer] + UnusedLengthPenalty);
    }
}

}  // namespace

Costs Costs::Estimated(const SymbolCounts& counts, int np) {
    Costs costs;
    Share(counts.c.data(), NC, costs.c.data(), 8.0f);
    Share(counts.p.data(), np, costs.p.data(), 4.0f);
    PriceUnusedLengths(counts.c.data(), costs.c.data());
    for (int code = 2; code < np; ++code) costs.p[code] += static_cast<float>(code - 1);
    return costs;
}

Costs Costs::Exact(const SymbolCounts& counts, const Params& params) {
    return OfCode(counts, DesignBlock(counts, params), params);
}

Costs Costs::OfCode(const SymbolCounts& counts, const BlockCode& code, const Params& params) {
    Costs costs;
    const int longestC = *std::max_element(code.c.begin(), code.c.end());
    for (int s = 0; s < NC; ++s) costs.c[s] = static_cast<float>(code.c[s] != 0 ? code.c[s] : longestC + 1);
    PriceUnusedLengths(counts.c.data(), costs.c.data());
    const int longestP = *std::max_element(code.p.begin(), code.p.begin() + params.np);
    for (int p = 0; p < params.np; ++p) {
        const int length = counts.p[p] != 0 ? code.p[p] : longestP + 1;
        costs.p[p] = static_cast<float>(length + (p > 1 ? p - 1 : 0));
    }
    return costs;
}

}  // namespace lha

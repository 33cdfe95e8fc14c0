#include "lha/codec/parse_costs.h"

#include <algorithm>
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
    const double unseen = std::log2(total + 2) + 2;
    for (int i = 0; i < n; ++i)
        cost[i] = freq[i] == 0 ? static_cast<float>(unseen) : static_cast<float>(std::log2(total / freq[i]));
}

}  // namespace

Costs Costs::Estimated(const SymbolCounts& counts, int np) {
    Costs costs;
    Share(counts.c.data(), NC, costs.c.data(), 8.0f);
    Share(counts.p.data(), np, costs.p.data(), 4.0f);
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
    const int longestP = *std::max_element(code.p.begin(), code.p.begin() + params.np);
    for (int p = 0; p < params.np; ++p) {
        const int length = counts.p[p] != 0 ? code.p[p] : longestP + 1;
        costs.p[p] = static_cast<float>(length + (p > 1 ? p - 1 : 0));
    }
    return costs;
}

}  // namespace lha

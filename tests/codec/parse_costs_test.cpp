// A match length the parse before did not use is priced from the nearest
// length it did use, under both kinds of costs, so that it can come back;
// literals and used lengths keep their prices.
#include <gtest/gtest.h>

#include <algorithm>

#include "lha/codec/parse_costs.h"

namespace codec_test {
namespace {

using lha::static_huffman::NC;

constexpr int LengthSymbol(int length) { return 253 + length; }

lha::SymbolCounts SomeCounts() {
    lha::SymbolCounts counts;
    counts.c['a'] = 400;
    counts.c['b'] = 200;
    counts.c['c'] = 2;
    for (int rare = 'd'; rare <= 'x'; ++rare) counts.c[rare] = 1;  // long codes, so unused symbols cost a lot
    counts.c[LengthSymbol(4)] = 150;
    counts.c[LengthSymbol(12)] = 40;
    counts.c[LengthSymbol(256)] = 1;
    counts.p[0] = 100;
    counts.p[5] = 91;
    for (int s = 0; s < NC; ++s) counts.symbols += counts.c[s];
    return counts;
}

TEST(ParseCosts, AnUnusedLengthCostsFourBitsMoreThanTheNearestUsedOne) {
    const lha::SymbolCounts counts = SomeCounts();
    const auto params = lha::static_huffman::ParamsFor(13);
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact" : "estimated");
        const lha::Costs costs = exact ? lha::Costs::Exact(counts, params) : lha::Costs::Estimated(counts, params.np);
        const float four = costs.c[LengthSymbol(4)];
        const float twelve = costs.c[LengthSymbol(12)];
        const float unused = costs.c['z'];  // what every unused symbol cost before
        ASSERT_LT(four + 4, unused) << "the fixture needs the penalty to make a difference";
        struct Case {
            int length;
            float expected;
        };
        const Case cases[] = {
            {3, four + 4},                                            // below the shortest used length
            {5, four + 4},                                            // next to it
            {8, four + 4},                                            // as near to 4 as to 12: the shorter wins
            {9, twelve + 4},                                          // nearer to 12
            {13, twelve + 4},                                         // above it
            {200, std::min(unused, costs.c[LengthSymbol(256)] + 4)},  // nearer to 256, never dearer than unused
        };
        for (const Case& c : cases) EXPECT_FLOAT_EQ(costs.c[LengthSymbol(c.length)], c.expected) << c.length;
        // Literals are left alone: an unused byte keeps the unused price.
        EXPECT_GT(unused, costs.c['c']);
    }
}

}  // namespace
}  // namespace codec_test

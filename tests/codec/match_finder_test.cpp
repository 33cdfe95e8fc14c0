// The finder's narrow tables, taken for a short input, find what its full
// ones find, match for match, so that a small file codes the same either way.
#include <gtest/gtest.h>

#include <vector>

#include "codec_test_support.h"
#include "lha/codec/match_finder.h"

namespace codec_test {
namespace {

// Every match both kinds of search report, position by position, as a parser
// would ask for them: the best of each class, then the longer ones, inserting.
std::vector<lha::Match> Found(const Bytes& input, std::uint32_t window, int hashed, bool nearest3,
                              std::uint32_t positions) {
    Bytes data = input;
    data.resize(input.size() + 16, 0);  // the slack word-wise compares read
    lha::MatchFinder finder(window, hashed, nearest3, 14, positions);
    std::vector<lha::Match> found;
    lha::Match best[lha::MatchFinder::MaxClasses];
    const auto size = static_cast<std::uint32_t>(input.size());
    for (std::uint32_t p = 0; p + 3 < size; ++p) {
        const std::uint32_t limit = std::min<std::uint32_t>(256, size - p);
        const int count = finder.LongestPerClass(data.data(), p, limit, 48, best);
        found.insert(found.end(), best, best + count);
        finder.EachLonger<true>(data.data(), p, limit, 48, 2, [&](std::uint32_t length, std::uint32_t distance, int&) {
            found.push_back({length, distance});
            return true;
        });
        found.push_back({});  // where a position's matches end
    }
    return found;
}

bool Same(const std::vector<lha::Match>& a, const std::vector<lha::Match>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].length != b[i].length || a[i].distance != b[i].distance) return false;
    return true;
}

TEST(MatchFinder, NarrowTablesFindWhatFullOnesFind) {
    Bytes repeats = RandomBytes(3000, 5);
    for (std::size_t gap : {1, 3, 900, 2999})
        for (std::size_t i = 0; i < 2000; ++i) repeats.push_back(repeats[repeats.size() - gap]);
    const struct {
        const char* name;
        Bytes data;
    } inputs[] = {{"text", SampleText(12000)}, {"repeats", repeats}, {"longest narrow", SampleText(65535)}};
    for (const auto& input : inputs) {
        const auto size = static_cast<std::uint32_t>(input.data.size());
        for (std::uint32_t window : {8192u, 65536u}) {
            for (const int hashed : {3, 4}) {
                SCOPED_TRACE(std::string(input.name) + " window " + std::to_string(window) + " hashed " +
                             std::to_string(hashed));
                const bool nearest3 = hashed == 4;
                const std::vector<lha::Match> full = Found(input.data, window, hashed, nearest3, UINT32_MAX);
                EXPECT_TRUE(Same(Found(input.data, window, hashed, nearest3, size), full));
                EXPECT_GT(full.size(), input.data.size() * 2);  // it found matches, not only ends
            }
        }
    }
}

}  // namespace
}  // namespace codec_test

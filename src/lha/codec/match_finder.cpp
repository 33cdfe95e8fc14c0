#include "lha/codec/match_finder.h"

namespace lha {
namespace {
// Once a match is this long, a longer one is seldom worth a long search.
constexpr std::uint32_t kGoodLength = 32;
constexpr int kProbesAfterGood = 16;
}  // namespace

MatchFinder::MatchFinder(std::uint32_t window, int hashed)
    : window_(window),
      mask_(window - 1),
      hashMask_(hashed >= 4 ? 0xFFFFFFFFu : 0x00FFFFFFu),
      head_(std::size_t{1} << kHashBits, kNone), prev_(window, kNone) {}

Match MatchFinder::Longest(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes,
                           std::uint32_t enough) const {
    Match best;
    if (limit < 3) return best;
    const std::uint8_t* here = data + pos;
    const std::int64_t oldest = static_cast<std::int64_t>(pos) - (window_ - 1);
    std::uint32_t bestLength = 2;
    for (std::int32_t cand = head_[Hash(here)]; cand >= oldest && probes-- > 0; cand = prev_[cand & mask_]) {
        const std::uint8_t* there = data + cand;
        if (there[bestLength] != here[bestLength] || there[0] != here[0] || there[1] != here[1]) continue;
        const std::uint32_t length = CommonLength(here, there, limit);
        if (length > bestLength) {
            bestLength = length;
            best = Match{length, pos - static_cast<std::uint32_t>(cand)};
            if (length >= enough) break;
            if (length >= kGoodLength && probes > kProbesAfterGood) probes = kProbesAfterGood;
        }
    }
    return best;
}

int MatchFinder::All(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes, Match* out,
                     int capacity) const {
    if (limit < 3) return 0;
    int count = 0;
    const std::uint8_t* here = data + pos;
    const std::int64_t oldest = static_cast<std::int64_t>(pos) - (window_ - 1);
    std::uint32_t bestLength = 2;
    for (std::int32_t cand = head_[Hash(here)]; cand >= oldest && probes-- > 0; cand = prev_[cand & mask_]) {
        const std::uint8_t* there = data + cand;
        if (there[bestLength] != here[bestLength] || there[0] != here[0] || there[1] != here[1]) continue;
        const std::uint32_t length = CommonLength(here, there, limit);
        if (length <= bestLength) continue;
        bestLength = length;
        const Match m{length, pos - static_cast<std::uint32_t>(cand)};
        if (count < capacity) {
            out[count++] = m;
        } else {
            out[count - 1] = m;
        }
        if (length >= limit) break;
    }
    return count;
}

void MatchFinder::Rebase(std::uint32_t shift) {
    if (shift == 0) return;
    const std::int64_t s = shift;
    for (std::int32_t& p : head_) p = p >= s ? static_cast<std::int32_t>(p - s) : kNone;
    for (std::int32_t& p : prev_) p = p >= s ? static_cast<std::int32_t>(p - s) : kNone;
}

}  // namespace lha

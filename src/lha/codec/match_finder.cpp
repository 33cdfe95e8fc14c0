#include "lha/codec/match_finder.h"

#include <algorithm>

#include "lha/codec/static_huffman_format.h"

namespace lha {
namespace {
// The tables of the last finder this thread closed, kept for its next one:
// a large file is coded chunk after chunk, and every page of fresh tables
// costs a fault and a clearing by the system.
struct SpareTables {
    std::vector<std::int32_t> head, prev, nearest3;
};
thread_local SpareTables spare;

// `size` entries of `fill`, in the spare's room where it is large enough.
std::vector<std::int32_t> Table(std::vector<std::int32_t>& spareTable, std::size_t size, std::int32_t fill) {
    std::vector<std::int32_t> table;
    if (spareTable.capacity() >= size) table.swap(spareTable);
    table.assign(size, fill);
    return table;
}

// Keeps the larger of the two tables as the spare.
void GiveBack(std::vector<std::int32_t>& spareTable, std::vector<std::int32_t>& table) {
    if (table.capacity() > spareTable.capacity()) spareTable.swap(table);
}

}  // namespace

MatchFinder::MatchFinder(std::uint32_t window, int hashed, bool nearest3, int hashBits)
    : hashShift_(32 - hashBits),
      hash3Shift_(32 - (hashBits - 2)),
      window_(window),
      mask_(window - 1),
      hashMask_(hashed >= 4 ? 0xFFFFFFFFu : 0x00FFFFFFu),
      head_(Table(spare.head, std::size_t{1} << hashBits, None)),
      prev_(Table(spare.prev, window, None)) {
    if (nearest3) nearest3_ = Table(spare.nearest3, std::size_t{1} << (hashBits - 2), None);
}

MatchFinder::~MatchFinder() {
    GiveBack(spare.head, head_);
    GiveBack(spare.prev, prev_);
    GiveBack(spare.nearest3, nearest3_);
}

int MatchFinder::LongestPerClass(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes,
                                 Match* out) const {
    if (limit < 3) return 0;
    Match best[MaxClasses];
    const std::uint8_t* here = data + pos;
    const std::int64_t oldest = static_cast<std::int64_t>(pos) - std::min<std::uint32_t>(window_, MaxDistance);
    for (std::int32_t cand = head_[Hash(here)]; cand >= oldest && probes-- > 0; cand = prev_[cand & mask_]) {
        const std::uint32_t distance = pos - static_cast<std::uint32_t>(cand);
        Match& kept = best[static_huffman::PositionCode(distance)];
        const std::uint32_t floor = kept.length < 2 ? 2 : kept.length;
        const std::uint8_t* there = data + cand;
        if (floor >= limit || there[floor] != here[floor] || there[0] != here[0] || there[1] != here[1]) continue;
        const std::uint32_t length = CommonLength(here, there, limit);
        if (length > floor) kept = Match{length, distance};
        // Nothing farther is longer, and farther costs more to send.
        if (length >= limit) break;
    }
    int count = 0;
    for (const Match& m : best)
        if (m.length != 0) out[count++] = m;
    return count;
}

void MatchFinder::Rebase(std::uint32_t shift) {
    if (shift == 0) return;
    const std::int64_t s = shift;
    for (std::int32_t& p : head_) p = p >= s ? static_cast<std::int32_t>(p - s) : None;
    for (std::int32_t& p : prev_) p = p >= s ? static_cast<std::int32_t>(p - s) : None;
    for (std::int32_t& p : nearest3_) p = p >= s ? static_cast<std::int32_t>(p - s) : None;
}

}  // namespace lha

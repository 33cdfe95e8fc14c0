#include "lha/codec/match_finder.h"

#include <algorithm>

#include "lha/codec/static_huffman_format.h"

namespace lha {
namespace {

// The tables of the last finder this thread closed, kept for its next one:
// a large file is coded chunk after chunk, and every page of fresh tables
// costs a fault and a clearing by the system.
template <typename Entry>
struct SpareTables {
    std::vector<Entry> head, prev, nearest3;
};
thread_local SpareTables<std::int32_t> spareWide;
thread_local SpareTables<std::uint16_t> spareNarrow;

// `size` entries of `fill`, in the spare's room where it is large enough.
template <typename Entry>
std::vector<Entry> Table(std::vector<Entry>& spareTable, std::size_t size, Entry fill) {
    std::vector<Entry> table;
    if (spareTable.capacity() >= size) table.swap(spareTable);
    table.assign(size, fill);
    return table;
}

// Keeps the larger of the two tables as the spare.
template <typename Entry>
void GiveBack(std::vector<Entry>& spareTable, std::vector<Entry>& table) {
    if (table.capacity() > spareTable.capacity()) spareTable.swap(table);
}

template <typename Entry>
void TakeTables(std::vector<Entry>& head, std::vector<Entry>& prev, std::vector<Entry>& nearest3,
                SpareTables<Entry>& spare, int hashBits, std::uint32_t chains, bool withNearest3, Entry none) {
    head = Table(spare.head, std::size_t{1} << hashBits, none);
    prev = Table(spare.prev, chains, none);
    if (withNearest3) nearest3 = Table(spare.nearest3, std::size_t{1} << (hashBits - 2), none);
}

template <typename Entry>
void GiveBackTables(std::vector<Entry>& head, std::vector<Entry>& prev, std::vector<Entry>& nearest3,
                    SpareTables<Entry>& spare) {
    GiveBack(spare.head, head);
    GiveBack(spare.prev, prev);
    GiveBack(spare.nearest3, nearest3);
}

// The chains need an entry for each position of the window, or for each
// position there is where that is fewer: a power of two no larger than the
// window and above every held position gives each its own entry.
std::uint32_t ChainsFor(std::uint32_t window, std::uint32_t positions) {
    std::uint32_t chains = 1;
    while (chains < positions && chains < window) chains <<= 1;
    return chains;
}

// 16-bit entries hold positions up to 65534, one more than each.
constexpr std::uint32_t NarrowPositions = 65535;

}  // namespace

MatchFinder::MatchFinder(std::uint32_t window, int hashed, bool nearest3, int hashBits, std::uint32_t positions)
    : hashShift_(32 - hashBits),
      hash3Shift_(32 - (hashBits - 2)),
      window_(window),
      mask_(ChainsFor(window, positions) - 1),
      hashMask_(hashed >= 4 ? 0xFFFFFFFFu : 0x00FFFFFFu),
      narrow_(positions <= NarrowPositions) {
    if (narrow_) {
        Tables<std::uint16_t>& t = narrowTables_;
        TakeTables(t.head, t.prev, t.nearest3, spareNarrow, hashBits, mask_ + 1, nearest3, Slot<std::uint16_t>::None);
    } else {
        Tables<std::int32_t>& t = wideTables_;
        TakeTables(t.head, t.prev, t.nearest3, spareWide, hashBits, mask_ + 1, nearest3, Slot<std::int32_t>::None);
    }
}

MatchFinder::~MatchFinder() {
    GiveBackTables(narrowTables_.head, narrowTables_.prev, narrowTables_.nearest3, spareNarrow);
    GiveBackTables(wideTables_.head, wideTables_.prev, wideTables_.nearest3, spareWide);
}

int MatchFinder::LongestPerClass(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes,
                                 Match* out) const {
    if (narrow_) return narrowTables_.LongestPerClass(*this, data, pos, limit, probes, out);
    return wideTables_.LongestPerClass(*this, data, pos, limit, probes, out);
}

template <typename Entry>
int MatchFinder::Tables<Entry>::LongestPerClass(const MatchFinder& f, const std::uint8_t* data, std::uint32_t pos,
                                                std::uint32_t limit, int probes, Match* out) const {
    if (limit < 3) return 0;
    Match best[MaxClasses];
    const std::uint8_t* here = data + pos;
    const std::uint8_t* base = data - Slot<Entry>::Offset;
    const std::uint32_t held = pos + Slot<Entry>::Offset;
    const std::int64_t oldest = Slot<Entry>::Oldest(pos, std::min<std::uint32_t>(f.window_, MaxDistance));
    for (std::int32_t cand = head[f.Hash(here)]; cand >= oldest && probes-- > 0; cand = prev[cand & f.mask_]) {
        const std::uint32_t distance = held - static_cast<std::uint32_t>(cand);
        Match& kept = best[static_huffman::PositionCode(distance)];
        const std::uint32_t floor = kept.length < 2 ? 2 : kept.length;
        const std::uint8_t* there = base + cand;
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

}  // namespace lha

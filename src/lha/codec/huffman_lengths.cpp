// Package-merge: the lists of each level hold the symbols and the packages
// (pairs) of the level below, in weight order; a symbol's length is the
// number of levels in which it falls among the items that are kept.
#include "lha/codec/huffman_lengths.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lha {

namespace {

// Huffman's lengths without a limit, by the two-queue method over the
// leaves in weight order; false when one comes out longer than `maxLength`.
bool UnlimitedLengths(const std::uint32_t* freq, const std::vector<int>& used, int maxLength, std::uint8_t* lengths) {
    const int n = static_cast<int>(used.size());
    std::vector<std::uint64_t> weight(2 * n - 1);
    std::vector<int> parent(2 * n - 1);
    for (int i = 0; i < n; ++i) weight[i] = freq[used[i]];
    int leaf = 0;
    int inner = n;
    auto smallest = [&](int made) {
        if (leaf < n && (inner >= made || weight[leaf] <= weight[inner])) return leaf++;
        return inner++;
    };
    for (int made = n; made < 2 * n - 1; ++made) {
        const int a = smallest(made);
        const int b = smallest(made);
        weight[made] = weight[a] + weight[b];
        parent[a] = parent[b] = made;
    }
    std::vector<std::uint8_t> depth(2 * n - 1, 0);
    for (int node = 2 * n - 3; node >= 0; --node) {
        depth[node] = static_cast<std::uint8_t>(depth[parent[node]] + 1);
        if (depth[node] > maxLength) return false;
    }
    for (int i = 0; i < n; ++i) lengths[used[i]] = depth[i];
    return true;
}

// Orders `used`, in symbol order, by weight; equal weights stay in symbol
// order. A few symbols are sorted as one key each, weight above index;
// many (a block's literals and lengths) by a byte of the weight at a time.
void SortByWeight(const std::uint32_t* freq, std::uint32_t heaviest, std::vector<int>& used) {
    constexpr std::size_t FewSymbols = 64;
    if (used.size() < FewSymbols) {
        std::vector<std::uint64_t> keys;
        keys.reserve(used.size());
        for (const int s : used) keys.push_back(std::uint64_t{freq[s]} << 32 | static_cast<std::uint32_t>(s));
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 0; i < keys.size(); ++i) used[i] = static_cast<int>(keys[i] & 0xFFFFFFFFu);
        return;
    }
    std::vector<int> sorted(used.size());
    for (int shift = 0; shift < 32 && (heaviest >> shift) != 0; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const int s : used) ++start[((freq[s] >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
        for (const int s : used) sorted[start[(freq[s] >> shift) & 0xFF]++] = s;
        used.swap(sorted);
    }
}

// The used symbols of `freq`, heaviest first, then those of no weight that a
// length would save bits for, those that save most first.
std::vector<int> HeaviestFirst(const std::uint32_t* freq, int count, const int* spareGain) {
    std::vector<int> used, spare;
    std::uint32_t heaviest = 0;
    for (int i = 0; i < count; ++i) {
        if (freq[i] == 0) {
            if (spareGain != nullptr && spareGain[i] > 0) spare.push_back(i);
            continue;
        }
        used.push_back(i);
        heaviest = std::max(heaviest, freq[i]);
    }
    SortByWeight(freq, heaviest, used);
    std::reverse(used.begin(), used.end());
    std::stable_sort(spare.begin(), spare.end(), [&](int a, int b) { return spareGain[a] > spareGain[b]; });
    used.insert(used.end(), spare.begin(), spare.end());
    return used;
}

// The cheapest complete code for the used symbols, heaviest first, where a
// length costs lengthCost[length] besides its weight; a symbol of no weight
// at the end may get a length or none. Heavier symbols never get longer
// codes (swapping two lengths keeps their summed lengthCost), so the code is
// built depth by depth: at each depth each open node either takes the next
// heaviest symbol or opens two below it. A state is `open` nodes at a depth
// while the `placed` heaviest symbols have their lengths (or were passed
// over); the cheapest way on from each is found from the deepest level up.
class CostedCodeSearch {
public:
    CostedCodeSearch(const std::uint32_t* freq, const std::vector<int>& used, int maxLength, const int* lengthCost,
                     const int* spareGain)
        : freq_(freq),
          used_(used),
          n_(used.size()),
          weighty_(
              static_cast<std::size_t>(std::count_if(used.begin(), used.end(), [&](int s) { return freq[s] != 0; }))),
          maxLength_(maxLength),
          lengthCost_(lengthCost),
          spareGain_(spareGain),
          below_(States()),
          here_(States()),
          words_((States() + 63) / 64),
          opens_(words_ * static_cast<std::size_t>(maxLength + 1), 0),
          passes_(opens_.size(), 0) {
        for (int depth = maxLength; depth >= 1; --depth) {
            for (std::size_t placed = n_ + 1; placed-- > 0;) SearchRow(depth, placed);
            std::swap(below_, here_);
        }
    }

    void Lengths(std::uint8_t* lengths) const {
        std::size_t placed = 0, open = 2;
        for (int depth = 1; open > 0;) {
            const std::size_t state = Index(placed, open);
            if (Bit(opens_, depth, state)) {
                ++depth;
                open *= 2;
            } else if (Bit(passes_, depth, state)) {
                ++placed;
            } else {
                lengths[used_[placed++]] = static_cast<std::uint8_t>(depth);
                --open;
            }
        }
    }

private:
    static constexpr std::int32_t Never = INT32_MAX / 2;

    // Each open node needs a symbol below it: 0 <= open <= n - placed.
    std::size_t States() const { return (n_ + 1) * (n_ + 2) / 2; }
    std::size_t Index(std::size_t placed, std::size_t open) const {
        return placed * (n_ + 1) - placed * (placed - 1) / 2 + open;
    }
    bool Bit(const std::vector<std::uint64_t>& bits, int depth, std::size_t state) const {
        return bits[words_ * static_cast<std::size_t>(depth) + state / 64] >> (state % 64) & 1;
    }
    void Set(std::vector<std::uint64_t>& bits, int depth, std::size_t state) {
        bits[words_ * static_cast<std::size_t>(depth) + state / 64] |= std::uint64_t{1} << (state % 64);
    }

    // The states of `depth` with `placed` symbols placed, from those with
    // one more placed at this depth and those of the depth below.
    void SearchRow(int depth, std::size_t placed) {
        const std::size_t row = Index(placed, 0);
        const std::size_t left = n_ - placed;
        const std::size_t weightyLeft = weighty_ > placed ? weighty_ - placed : 0;
        here_[row] = weightyLeft == 0 ? 0 : Never;
        if (left == 0) return;
        const int symbol = used_[placed];
        const bool spare = freq_[symbol] == 0;
        const std::int32_t leaf =
            static_cast<std::int32_t>(freq_[symbol]) * depth + lengthCost_[depth] - (spare ? spareGain_[symbol] : 0);
        const std::int32_t* after = here_.data() + Index(placed + 1, 0) - 1;
        const std::size_t canOpen = depth < maxLength_ ? left / 2 : 0;
        // Fewer open nodes cannot hold the symbols left.
        const int room = maxLength_ - depth;
        const std::size_t fewest = std::max<std::size_t>(1, (weightyLeft + (std::size_t{1} << room) - 1) >> room);
        // Each symbol of some weight placed takes a node of this depth or above.
        const std::size_t slots = std::size_t{1} << depth;
        const std::size_t most = std::min(left, slots - std::min({placed, weighty_, slots}));
        std::fill(here_.begin() + static_cast<std::ptrdiff_t>(row + 1),
                  here_.begin() + static_cast<std::ptrdiff_t>(row + fewest), Never);
        for (std::size_t open = fewest; open <= most; ++open) {
            std::int32_t best = std::min(Never, leaf + after[open]);
            if (spare && open < left && after[open + 1] < best) {
                best = after[open + 1];
                Set(passes_, depth, row + open);
            }
            if (open <= canOpen && below_[row + 2 * open] < best) {
                best = below_[row + 2 * open];
                Set(opens_, depth, row + open);
            }
            here_[row + open] = best;
        }
    }

    const std::uint32_t* freq_;
    const std::vector<int>& used_;
    std::size_t n_;
    std::size_t weighty_;  // the symbols of some weight, first in used_
    int maxLength_;
    const int* lengthCost_;
    const int* spareGain_;
    std::vector<std::int32_t> below_, here_;  // the cheapest way on from each state
    std::size_t words_;                       // of the bits of one depth
    std::vector<std::uint64_t> opens_;        // whether a state opens its nodes, by depth
    std::vector<std::uint64_t> passes_;       // whether it passes over a symbol of no weight
};

}  // namespace

void CostedLengths(const std::uint32_t* freq, int count, int maxLength, const int* lengthCost, std::uint8_t* lengths,
                   const int* spareGain) {
    const std::vector<int> used = HeaviestFirst(freq, count, spareGain);
    if (std::count_if(used.begin(), used.end(), [&](int s) { return freq[s] != 0; }) < 2)
        return LimitedLengths(freq, count, maxLength, lengths);
    for (int i = 0; i < count; ++i) lengths[i] = 0;
    CostedCodeSearch(freq, used, maxLength, lengthCost, spareGain).Lengths(lengths);
}

void LimitedLengths(const std::uint32_t* freq, int count, int maxLength, std::uint8_t* lengths) {
    std::vector<int> used;
    used.reserve(static_cast<std::size_t>(count));
    std::uint32_t heaviest = 0;
    for (int i = 0; i < count; ++i) {
        lengths[i] = 0;
        if (freq[i] == 0) continue;
        used.push_back(i);
        heaviest = std::max(heaviest, freq[i]);
    }
    const int n = static_cast<int>(used.size());
    if (n < 2) return;
    SortByWeight(freq, heaviest, used);
    // Package-merge only where the plain code would be too long.
    if (UnlimitedLengths(freq, used, maxLength, lengths)) return;
    for (int i = 0; i < n; ++i) lengths[used[i]] = 0;

    // levels[k]: for each item of level k in order, whether it is a package.
    std::vector<std::vector<bool>> isPackage(maxLength);
    std::vector<std::uint64_t> weights(n);
    for (int i = 0; i < n; ++i) weights[i] = freq[used[i]];
    isPackage[0].assign(n, false);
    for (int level = 1; level < maxLength; ++level) {
        std::vector<std::uint64_t> merged;
        merged.reserve(2 * n);
        std::vector<bool>& kinds = isPackage[level];
        std::size_t leaf = 0;
        std::size_t pair = 0;
        const std::size_t pairs = weights.size() / 2;
        while (leaf < static_cast<std::size_t>(n) || pair < pairs) {
            const bool takeLeaf = pair >= pairs || (leaf < static_cast<std::size_t>(n) &&
                                                    freq[used[leaf]] <= weights[2 * pair] + weights[2 * pair + 1]);
            if (takeLeaf) {
                merged.push_back(freq[used[leaf++]]);
                kinds.push_back(false);
            } else {
                merged.push_back(weights[2 * pair] + weights[2 * pair + 1]);
                kinds.push_back(true);
                ++pair;
            }
        }
        weights.swap(merged);
    }
    std::size_t keep = 2 * static_cast<std::size_t>(n) - 2;
    for (int level = maxLength - 1; level >= 0 && keep > 0; --level) {
        std::size_t leaves = 0;
        for (std::size_t i = 0; i < keep; ++i)
            if (!isPackage[level][i]) ++leaves;
        for (std::size_t i = 0; i < leaves; ++i) ++lengths[used[i]];
        keep = 2 * (keep - leaves);
    }
}

void CanonicalCodes(const std::uint8_t* lengths, int count, std::uint16_t* codes) {
    std::array<int, 18> perLength{};
    for (int i = 0; i < count; ++i) ++perLength[lengths[i]];
    perLength[0] = 0;
    std::array<std::uint32_t, 18> next{};
    for (int len = 1; len <= 16; ++len) next[len + 1] = (next[len] + perLength[len]) << 1;
    for (int i = 0; i < count; ++i) codes[i] = lengths[i] == 0 ? 0 : static_cast<std::uint16_t>(next[lengths[i]]++);
}

}  // namespace lha

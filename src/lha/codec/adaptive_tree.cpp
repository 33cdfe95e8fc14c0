/*
 * Holds the tree in arrays indexed by slot, with siblings in adjacent slots, so one index names
 * both children. Update raises the counts from a leaf to the root and swaps nodes to keep the
 * order; Rebuild halves the counts once the root's reaches the bound.
 */
#include "lha/codec/adaptive_tree.h"

#include <algorithm>

namespace lha {
namespace {
constexpr std::uint32_t RebuildAt = 0x8000;
}

AdaptiveTree::AdaptiveTree() {
    for (int i = 0; i < Symbols; ++i) {
        freq_[i] = 1;
        child_[i] = static_cast<std::int16_t>(~i);
    }
    // Slot 314 joins leaves 0 and 1 with frequency 2; the last pair, 624 and 625, goes under the
    // root, 626.
    for (int k = 0; k < Symbols - 1; ++k) {
        const int slot = Symbols + k;
        child_[slot] = static_cast<std::int16_t>(2 * k);
        freq_[slot] = freq_[2 * k] + freq_[2 * k + 1];
    }
    parent_[Root] = -1;
    for (int slot = 0; slot < Slots; ++slot) LinkChildren(slot);
}

void AdaptiveTree::LinkChildren(int slot) {
    if (IsLeaf(slot)) {
        leaf_[SymbolAt(slot)] = static_cast<std::int16_t>(slot);
    } else {
        parent_[child_[slot]] = parent_[child_[slot] + 1] = static_cast<std::int16_t>(slot);
    }
}

void AdaptiveTree::Code(int symbol, std::uint64_t& bits, int& length) const {
    bits = 0;
    length = 0;
    for (int slot = leaf_[symbol]; slot != Root; slot = parent_[slot]) {
        const int parent = parent_[slot];
        // The walk runs upwards, so the code's last bit is found first and lands lowest.
        bits |= static_cast<std::uint64_t>(slot - child_[parent]) << length;
        ++length;
    }
}

void AdaptiveTree::SwapContents(int a, int b) {
    std::swap(child_[a], child_[b]);
    LinkChildren(a);
    LinkChildren(b);
}

void AdaptiveTree::Update(int symbol) {
    if (freq_[Root] == RebuildAt) Rebuild();
    int slot = leaf_[symbol];
    for (;;) {
        const std::uint32_t f = freq_[slot];
        // Raising the first of 3 3 3 4 would break the order; moved to the last 3 first, it gives
        // 3 3 4 4.
        int last = slot;
        while (last + 1 < Slots && freq_[last + 1] == f) ++last;
        if (last != slot) {
            SwapContents(slot, last);
            slot = last;
        }
        freq_[slot] = f + 1;
        if (slot == Root) return;
        slot = parent_[slot];
    }
}

void AdaptiveTree::Rebuild() {
    int leaves = 0;
    for (int slot = 0; slot < Slots; ++slot) {
        if (!IsLeaf(slot)) continue;
        // Rounding up keeps a count of 1 from becoming 0. Packing in place is sound because
        // `leaves` never passes `slot`.
        freq_[leaves] = (freq_[slot] + 1) / 2;
        child_[leaves] = child_[slot];
        ++leaves;
    }
    for (int k = 0; k < Symbols - 1; ++k) {
        const int filled = Symbols + k;  // slots 0 .. filled-1 are in use
        const std::uint32_t f = freq_[2 * k] + freq_[2 * k + 1];
        // A new node goes after those of equal frequency. Its children, each below `f`, therefore
        // stay in their slots.
        int at = filled;
        while (at > 0 && freq_[at - 1] > f) --at;
        std::copy_backward(freq_.begin() + at, freq_.begin() + filled, freq_.begin() + filled + 1);
        std::copy_backward(child_.begin() + at, child_.begin() + filled, child_.begin() + filled + 1);
        freq_[at] = f;
        child_[at] = static_cast<std::int16_t>(2 * k);
    }
    for (int slot = 0; slot < Slots; ++slot) LinkChildren(slot);
}

}  // namespace lha

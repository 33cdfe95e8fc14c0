#pragma once
// The adaptive Huffman tree of -lh1-: 314 leaves in 627 slots kept in
// non-decreasing frequency order. Encoder and decoder must update it the
// same way, tie rules included, so both sides can use this class.
#include <array>
#include <cstdint>

namespace lha {

class AdaptiveTree {
public:
    static constexpr int Symbols = 314;
    static constexpr int Slots = 2 * Symbols - 1;
    static constexpr int Root = Slots - 1;

    AdaptiveTree();

    bool IsLeaf(int slot) const { return child_[slot] < 0; }
    int SymbolAt(int slot) const { return ~child_[slot]; }
    // The slot reached from an internal slot by one bit.
    int Child(int slot, int bit) const { return child_[slot] + bit; }
    // The code of `symbol`, first bit highest, and its length (at most 64).
    void Code(int symbol, std::uint64_t& bits, int& length) const;

    // Counts one more occurrence of `symbol`.
    void Update(int symbol);

private:
    void Rebuild();
    void SwapContents(int a, int b);
    void LinkChildren(int slot);

    std::array<std::uint32_t, Slots> freq_;
    std::array<std::int16_t, Slots> child_;  // first child's slot, or ~symbol for a leaf
    std::array<std::int16_t, Slots> parent_;
    std::array<std::int16_t, Symbols> leaf_;
};

}  // namespace lha

#pragma once
// Constants of the -lh4- .. -lh7- bit stream, shared by decoder and encoder.
#include <cstdint>

namespace lha::static_huffman {

constexpr int NC = 510;  // 256 literals and the match lengths 3..256
constexpr int NT = 19;   // three zero-run codes and the lengths 1..16
constexpr int TCountBits = 5;
constexpr int CCountBits = 9;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 256;
constexpr int MaxBlockSymbols = 65535;

struct Params {
    std::uint32_t window;  // largest distance a decoder accepts
    int np;                // position codes
    int pBits;             // width of the P table's count field
};

constexpr Params ParamsFor(int dictionaryBits) {
    return Params{1u << dictionaryBits, dictionaryBits + 1 < 14 ? 14 : dictionaryBits + 1,
                  dictionaryBits >= 15 ? 5 : 4};
}

// The position code of a distance: the bit length of distance - 1.
inline int PositionCode(std::uint32_t distance) {
    std::uint32_t q = distance - 1;
    return q == 0 ? 0 : 32 - __builtin_clz(q);
}

}  // namespace lha::static_huffman

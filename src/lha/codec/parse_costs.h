#pragma once
// The bit costs an optimal parse prices its tokens by.
#include <array>
#include <cstdint>

#include "lha/codec/block_writer.h"
#include "lha/codec/static_huffman_format.h"

namespace lha {

// Bit costs of the symbols; the P costs include the extra bits.
struct Costs {
    std::array<float, static_huffman::NC> c{};
    std::array<float, 18> p{};

    // Fractional code lengths, from the symbols' shares: smooth enough to
    // let a parse move away from the one before.
    static Costs Estimated(const SymbolCounts& counts, int np);

    // The code lengths a block of these counts gets: a parse that is cheaper
    // under them is smaller for certain. An unused symbol costs one bit more
    // than the longest code; an unused match length, under either kind of
    // costs, no more than the nearest used length and four bits.
    static Costs Exact(const SymbolCounts& counts, const static_huffman::Params& params);
    // The same from codes already designed for these counts.
    static Costs OfCode(const SymbolCounts& counts, const BlockCode& code, const static_huffman::Params& params);
};

}  // namespace lha

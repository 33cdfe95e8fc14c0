#pragma once
// One block of the -lh4- .. -lh7- stream: the three code tables built from
// the block's own symbol counts, then its symbols.
#include <array>
#include <cstdint>
#include <vector>

#include "lha/codec/bit_writer.h"
#include "lha/codec/static_huffman_format.h"

namespace lha {

// A literal (length 0) or a match, in four bytes: the optimal parser holds
// several segments' worth of them.
struct Token {
    std::uint16_t length;  // 0, or 3..256
    std::uint16_t value;   // the literal byte, or the match distance 1..65535

    static Token Literal(std::uint8_t byte) { return Token{0, byte}; }
    static Token Match(std::uint32_t length, std::uint32_t distance) {
        return Token{static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)};
    }
    std::uint32_t distance() const { return value; }
};

inline int CodeOf(const Token& t) { return t.length == 0 ? t.value : 253 + t.length; }

struct SymbolCounts {
    std::array<std::uint32_t, static_huffman::NC> c{};
    std::array<std::uint32_t, 18> p{};
    std::uint32_t symbols = 0;

    // Without a branch: literals and matches alternate at random.
    void Add(const Token& t) {
        ++c[CodeOf(t)];
        const bool match = t.length != 0;
        p[static_huffman::PositionCode(match ? t.distance() : 1)] += match;
        ++symbols;
    }
    void Clear() { *this = SymbolCounts{}; }
};

// The code lengths a block's counts lead to, and what the block costs.
struct BlockCode {
    std::array<std::uint8_t, static_huffman::NC> c{};
    std::array<std::uint8_t, 18> p{};
    std::uint64_t bits = 0;  // the whole block: its header, tables and symbols
};

BlockCode DesignBlock(const SymbolCounts& counts, const static_huffman::Params& params);

// How hard the tables are worked on: Thorough also tries shorter length
// limits and other ways of sending the zero runs, and lengths chosen for
// what they cost in the tables, for a few bits per block.
enum class TableSearch { Plain, Thorough };

// Writes one block; `count` is 1..65535. Returns the codes it used.
BlockCode WriteBlock(const Token* tokens, std::size_t count, const static_huffman::Params& params, BitWriter& out,
                     TableSearch search = TableSearch::Plain);
// The same, for tokens already counted in `counts`.
BlockCode WriteBlock(const Token* tokens, std::size_t count, const SymbolCounts& counts,
                     const static_huffman::Params& params, BitWriter& out, TableSearch search = TableSearch::Plain);

}  // namespace lha

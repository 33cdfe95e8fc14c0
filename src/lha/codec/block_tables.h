#pragma once
// The three code tables that open each block of the -lh5- block layout, for
// the variants whose symbol counts and field widths differ from -lh5-'s.
#include "lha/codec/bit_reader.h"
#include "lha/codec/huffman_decoder.h"

namespace lha {

struct BlockLayout {
    int codeSymbols;        // literals and match codes
    int positionCountBits;  // width of the position table's count field
    int positionSymbols;    // the largest count that field may give
};

class BlockTables {
public:
    explicit BlockTables(const BlockLayout& layout) : layout_(layout) {}

    // False when the tables are not a valid description of codes.
    bool Read(BitReader& in);

    HuffmanDecoder codes{12};
    HuffmanDecoder positions{8};

private:
    bool ReadLength(BitReader& in, std::uint8_t& length);
    bool ReadLengthTable(BitReader& in, HuffmanDecoder& decoder, int countBits, int maxCount, bool hasSkip);
    bool ReadCodeTable(BitReader& in);

    BlockLayout layout_;
    HuffmanDecoder lengthCodes_{8};
};

}  // namespace lha

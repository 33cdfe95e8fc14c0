#pragma once
// The decoder of each method family, behind Decode().
#include <cstdint>

#include "lha/codec/codec.h"

namespace lha {

// -lh4- .. -lh7-: LZSS with static Huffman codes in blocks; `dictionaryBits` 12 .. 16.
DecodeStatus DecodeStaticHuffman(int dictionaryBits, ByteSource& in, std::uint64_t packedSize,
                                 std::uint64_t originalSize, ByteSink& out);
// -lh1-: LZSS with an adaptive Huffman code and a 4 KiB window.
DecodeStatus DecodeAdaptiveHuffman(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
// -lzs- and -lz5-: the two LZSS methods of LArc.
DecodeStatus DecodeLzs(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
DecodeStatus DecodeLz5(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
// Stored data.
DecodeStatus CopyStored(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);

}  // namespace lha

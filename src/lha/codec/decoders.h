#pragma once
// The decoder of each method family, behind the table of methods.
#include <cstdint>

#include "lha/codec/codec.h"

namespace lha {

// What a decoder's steps pass up among themselves, allocation-free;
// Decode() turns it into the Failure its callers get.
enum class DecodeStatus { Ok, Corrupt, Truncated, Unsupported };

// -lh4- .. -lh7- and -lhx-: LZSS with static Huffman codes in blocks; `dictionaryBits` 12 .. 20.
DecodeStatus DecodeStaticHuffman(int dictionaryBits, ByteSource& in, std::uint64_t packedSize,
                                 std::uint64_t originalSize, ByteSink& out);
// -lh1-: LZSS with an adaptive Huffman code and a 4 KiB window.
DecodeStatus DecodeAdaptiveHuffman(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
// -lzs- and -lz5-: the two LZSS methods of LArc.
DecodeStatus DecodeLzs(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
DecodeStatus DecodeLz5(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
// -pm1- and -pm2-: the two PMarc methods.
DecodeStatus DecodePm1(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
DecodeStatus DecodePm2(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
// -lk7-: the -lh7- of one DOS archiver, a variant of the block layout with other match codes.
DecodeStatus DecodeLk7(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);
// Stored data.
DecodeStatus CopyStored(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out);

}  // namespace lha

#pragma once
// Encoders for the old methods, for tests only: the program never writes
// them, but streams made here let other readers confirm our decoders.
#include "codec_test_support.h"

namespace codec_test {

// -lh1-: greedy LZSS coded with the adaptive tree.
Bytes EncodeLh1(const Bytes& data);
// -lzs- and -lz5-: greedy LZSS over the ring, matches as absolute ring offsets.
Bytes EncodeLzs(const Bytes& data);
Bytes EncodeLz5(const Bytes& data);
// Streams that copy `length`-byte pieces of the initial ring at `offsets`,
// to read what a decoder assumes the ring holds before the first byte.
Bytes Lz5RingCopies(const std::vector<std::uint32_t>& offsets, std::uint32_t length);
Bytes LzsRingCopies(const std::vector<std::uint32_t>& offsets, std::uint32_t length);

struct OldMethod {
    const char* method;
    Bytes (*encode)(const Bytes&);
};
inline constexpr OldMethod OldMethods[] = {{"-lh1-", EncodeLh1}, {"-lzs-", EncodeLzs}, {"-lz5-", EncodeLz5}};

}  // namespace codec_test

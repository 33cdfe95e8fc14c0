#include "lha/codec/encoder_core.h"

#include <algorithm>
#include <limits>

namespace lha {
namespace {

// Hash tables about twice the input to code, between 4 Ki and 64 Ki entries.
int HashBitsFor(std::uint32_t chunk) {
    // The | 1 keeps zero from __builtin_clz, which is undefined for it. A chunk of 5000 gives 14
    // bits; 1 << 18 gives 20, cut to 16.
    int bits = 32 - __builtin_clz(chunk | 1) + 1;
    return bits < 12 ? 12 : bits > 16 ? 16 : bits;
}

// Room for the bits of about half the input to code, at most the usual:
// a small input's bits are few, and the room is taken for each.
std::size_t FlushAtFor(std::uint32_t chunk) {
    return std::min<std::size_t>(BitWriter::DefaultFlushAt, chunk / 2 + 1024);
}

}  // namespace

EncoderCore::EncoderCore(int dictionaryBits, int shortest, bool nearest3, const std::uint8_t* bytes, std::uint32_t from,
                         std::uint32_t size, ByteSink& out)
    : params(static_huffman::ParamsFor(dictionaryBits)),
      input(bytes, size),
      finder(params.window, shortest, nearest3, HashBitsFor(size - from), size),
      output(out, std::numeric_limits<std::uint64_t>::max(), FlushAtFor(size - from)),
      pos(from) {}

bool EncoderCore::Advance() {
    if (pos >= input.end()) return false;
    insertEnd_ = input.end() >= 3 ? input.end() - 2 : 0;
    return true;
}

}  // namespace lha

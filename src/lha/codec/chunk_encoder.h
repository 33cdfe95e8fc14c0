#pragma once
// Either parse run on chunks of the input side by side: each chunk is
// coded on its own, its matches reaching back into the window before it,
// its blocks ending where it ends, and the chunks' bits joined in order.
#include <cstdint>
#include <vector>

#include "lha/codec/codec.h"

namespace lha {

struct ChunkBits {
    std::vector<std::uint8_t> bytes;  // MSB first, the last byte padded
    std::uint64_t bits = 0;
};

// Codes data[prefix, size), with data[0, prefix) the window already sent,
// by the method and parse of `options`; the bits go into `room`'s memory.
// InputWindow::Slack zero bytes follow the data.
ChunkBits EncodeChunk(const EncodeOptions& options, const std::uint8_t* data, std::size_t prefix, std::size_t size,
                      std::vector<std::uint8_t> room = {});

// Reads `in` chunk by chunk, codes up to `options.jobs` chunks at once and
// writes them to `out` in order; stops as Encode does once past `limit`.
EncodeResult EncodeInChunks(const EncodeOptions& options, ByteSource& in, ByteSink& out, std::uint64_t limit);

// Codes `size` bytes already in memory into `out` (emptied first), as
// Encode on one thread would from a source of them; the bytes are coded
// where they lie when they fit in one chunk, with no copy of them, and
// InputWindow::Slack zero bytes follow them.
EncodeResult EncodeBuffer(const EncodeOptions& options, const std::uint8_t* data, std::size_t size, std::uint64_t limit,
                          std::vector<std::uint8_t>& out);

}  // namespace lha

#pragma once
// The LZH compression methods: streaming decoders and encoders, and CRC-16.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lha/codec/failure.h"

namespace lha {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes; returns how many, 0 at the end.
    virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

// CRC-16 (polynomial 0xA001, reflected, starting at 0) of the LZH format.
std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

bool CanDecode(std::string_view method);  // "-lh5-", "-lzs-", ...
// Decodes `originalSize` bytes, reading no more than `compressedSize` bytes.
// Fails Corrupt, Truncated or Unsupported; what `out` throws passes through.
[[nodiscard]] Outcome Decode(std::string_view method, ByteSource& in, std::uint64_t compressedSize,
                             std::uint64_t originalSize, ByteSink& out);

struct EncodeOptions {
    int method = 5;        // 5, 6 or 7: -lh5-, -lh6-, -lh7-
    bool optimal = false;  // maximum compression (optimal parsing)
    // Fresh starts the optimal parse may make for each stretch and block,
    // while they pay: each costs about as much as the parse itself and
    // saves a few hundredths of a percent, so none are made by default.
    int restarts = 0;
    // Threads that compress at once. Either parse codes its input in chunks
    // of EncodeChunkSize bytes whatever the count, so the archive is the same
    // for any; only the calling thread reads `in` and writes `out`.
    int jobs = 1;
};

constexpr std::uint32_t EncodeChunkSize = 1u << 20;

struct EncodeResult {
    std::uint64_t originalSize = 0;
    std::uint64_t compressedSize = 0;
    bool exceededLimit = false;  // stopped once the output passed `limit`
};

// Compresses everything `in` delivers into `out`. Stops as soon as more
// than `limit` bytes would be written, so the caller can store instead;
// `out` then holds no more than `limit` bytes, and originalSize counts only
// the input read so far.
EncodeResult Encode(const EncodeOptions& options, ByteSource& in, ByteSink& out, std::uint64_t limit);

}  // namespace lha

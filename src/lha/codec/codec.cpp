/*
 * Copies stored members from source to sink, computes the CRC-16 a byte at a time, and answers
 * Unsupported for the methods it does not know. Encode compresses nothing: it drains its input to
 * count the bytes, writes none, and reports the limit as exceeded.
 */
#include "lha/codec/codec.h"

#include <algorithm>
#include <array>
#include <vector>

namespace lha {
namespace {

constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i);
        // One shift per bit of the byte, folding in 0xA001 when a one drops out; entry 1 ends as
        // 0xC0C1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr auto kCrcTable = MakeCrcTable();

DecodeStatus CopyStored(ByteSource& in, std::uint64_t compressedSize, std::uint64_t originalSize,
                        ByteSink& out) {
    std::vector<std::uint8_t> buffer(1 << 16);
    // The smaller size bounds both reading and writing. Sizes 10 and 8 copy 8 bytes and return Ok;
    // sizes 8 and 10 copy 8 and return Truncated.
    std::uint64_t left = std::min(compressedSize, originalSize);
    while (left > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        std::size_t got = in.Read(buffer.data(), want);
        if (got == 0) return DecodeStatus::Truncated;
        out.Write(buffer.data(), got);
        left -= got;
    }
    return compressedSize < originalSize ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

}  // namespace

std::uint16_t Crc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) crc = (crc >> 8) ^ kCrcTable[(crc ^ data[i]) & 0xFF];
    return crc;
}

bool CanDecode(std::string_view method) {
    return method == "-lh0-" || method == "-lz4-" || method == "-pm0-" || method == "-lhd-";
}

DecodeStatus Decode(std::string_view method, ByteSource& in, std::uint64_t compressedSize,
                    std::uint64_t originalSize, ByteSink& out) {
    // Nothing is read, and neither size is looked at.
    if (method == "-lhd-") return DecodeStatus::Ok;
    if (method == "-lh0-" || method == "-lz4-" || method == "-pm0-")
        return CopyStored(in, compressedSize, originalSize, out);
    return DecodeStatus::Unsupported;
}

EncodeResult Encode(const EncodeOptions&, ByteSource& in, ByteSink&, std::uint64_t) {
    EncodeResult result;
    std::vector<std::uint8_t> buffer(1 << 16);
    while (std::size_t got = in.Read(buffer.data(), buffer.size())) result.originalSize += got;
    result.exceededLimit = true;  // not compressing yet: the caller stores the member
    return result;
}

}  // namespace lha

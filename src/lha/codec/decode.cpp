/*
 * Maps a method name to a decoder family and runs that family's decoder; stored data is copied
 * here directly. CanDecode and Decode both go through Identify, so a name added there is at once
 * reported as decodable, and a new family needs a case in Decode's switch.
 */
#include <algorithm>
#include <vector>

#include "lha/codec/decoders.h"

namespace lha {
namespace {

enum class Family { Stored, Directory, StaticHuffman, AdaptiveHuffman, Lzs, Lz5, Pm1, Pm2, Lk7, Unknown };

// dictionaryBits is the base-2 logarithm of the window size, so 13 means 8 KiB. Decode passes it
// on for StaticHuffman only.
struct Method {
    Family family;
    int dictionaryBits;
};

Method Identify(std::string_view method) {
    // The whole name must match, hyphens and case included.
    if (method == "-lh0-" || method == "-lz4-" || method == "-pm0-") return {Family::Stored, 0};
    if (method == "-lhd-") return {Family::Directory, 0};
    if (method == "-lh1-") return {Family::AdaptiveHuffman, 12};
    if (method == "-lh4-") return {Family::StaticHuffman, 12};
    if (method == "-lh5-") return {Family::StaticHuffman, 13};
    if (method == "-lh6-") return {Family::StaticHuffman, 15};
    if (method == "-lh7-") return {Family::StaticHuffman, 16};
    // A 1 MiB history: the largest position code it may send is 20.
    if (method == "-lhx-") return {Family::StaticHuffman, 20};
    if (method == "-lk7-") return {Family::Lk7, 16};
    if (method == "-pm1-") return {Family::Pm1, 14};
    if (method == "-pm2-") return {Family::Pm2, 13};
    if (method == "-lzs-") return {Family::Lzs, 11};
    if (method == "-lz5-") return {Family::Lz5, 12};
    return {Family::Unknown, 0};
}

}  // namespace

DecodeStatus CopyStored(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out) {
    std::vector<std::uint8_t> buffer(1 << 16);
    // Stopping at the smaller size overruns neither the packed data nor the output. With
    // packedSize 8 and originalSize 10, 8 bytes are written before Truncated is returned; with 10
    // and 8, two packed bytes stay unread and the result is Ok.
    std::uint64_t left = std::min(packedSize, originalSize);
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const std::size_t got = in.Read(buffer.data(), want);
        // The source ended early; what was copied before stays in the sink.
        if (got == 0) return DecodeStatus::Truncated;
        out.Write(buffer.data(), got);
        left -= got;
    }
    return packedSize < originalSize ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

bool CanDecode(std::string_view method) { return Identify(method).family != Family::Unknown; }

DecodeStatus Decode(std::string_view method, ByteSource& in, std::uint64_t compressedSize, std::uint64_t originalSize,
                    ByteSink& out) {
    const Method m = Identify(method);
    switch (m.family) {
    case Family::Stored: return CopyStored(in, compressedSize, originalSize, out);
    case Family::Directory:
        // A directory has no data; one that claims some is not a directory entry.
        return originalSize == 0 ? DecodeStatus::Ok : DecodeStatus::Corrupt;
    case Family::StaticHuffman: return DecodeStaticHuffman(m.dictionaryBits, in, compressedSize, originalSize, out);
    case Family::AdaptiveHuffman: return DecodeAdaptiveHuffman(in, compressedSize, originalSize, out);
    case Family::Lzs: return DecodeLzs(in, compressedSize, originalSize, out);
    case Family::Lz5: return DecodeLz5(in, compressedSize, originalSize, out);
    case Family::Pm1: return DecodePm1(in, compressedSize, originalSize, out);
    case Family::Pm2: return DecodePm2(in, compressedSize, originalSize, out);
    case Family::Lk7: return DecodeLk7(in, compressedSize, originalSize, out);
    // Unknown leaves the switch for the return below. Without a default, a compiler can warn about
    // a family that has no case.
    case Family::Unknown: break;
    }
    return DecodeStatus::Unsupported;
}

}  // namespace lha

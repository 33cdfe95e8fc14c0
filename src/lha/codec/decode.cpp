/*
 * Finds a method by name, runs its decoder and turns the resulting status into the Outcome callers
 * get, where nullopt means success. CopyStored passes stored bytes through and reports by the same
 * status.
 */
#include <algorithm>
#include <vector>

#include "lha/codec/decoders.h"
#include "lha/codec/methods.h"

namespace lha {

DecodeStatus CopyStored(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out) {
    std::vector<std::uint8_t> buffer(1 << 16);
    // Packed bytes beyond the original size are left unread.
    std::uint64_t left = std::min(packedSize, originalSize);
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const std::size_t got = in.Read(buffer.data(), want);
        if (got == 0) return DecodeStatus::Truncated;
        out.Write(buffer.data(), got);
        left -= got;
    }
    // A short packed size is reported only after its bytes are written: 10 packed for 12 original
    // writes 10, then returns Truncated.
    return packedSize < originalSize ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

bool CanDecode(std::string_view method) { return FindMethod(method) != nullptr; }

Outcome Decode(std::string_view method, ByteSource& in, std::uint64_t compressedSize, std::uint64_t originalSize,
               ByteSink& out) {
    const Method* found = FindMethod(method);
    if (found == nullptr) return Failure(FailureKind::Unsupported, "unknown method");
    switch (found->decode(found->dictionaryBits, in, compressedSize, originalSize, out)) {
    case DecodeStatus::Ok: return std::nullopt;
    case DecodeStatus::Corrupt: return Failure(FailureKind::Corrupt, "corrupt data");
    case DecodeStatus::Truncated: return Failure(FailureKind::Truncated, "truncated data");
    // Leaves the switch to share the failure below with an unknown name.
    case DecodeStatus::Unsupported: break;
    }
    return Failure(FailureKind::Unsupported, "unknown method");
}

}  // namespace lha

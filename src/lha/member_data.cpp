/*
 * Runs a member's packed bytes through the decoder into a sink that keeps CRC and length, then,
 * when only the fork is wanted, through the fork filter to the caller's sink. Length and CRC are
 * judged once decoding ends.
 */
#include "lha/member_data.h"

#include "lha/display_name.h"
#include "lha/mac_binary.h"

namespace lha {

void CrcSink::Write(const std::uint8_t* data, std::size_t size) {
    crc_ = Crc16(crc_, data, size);
    count_ += size;
    if (next_) next_->Write(data, size);
}

namespace {

Failure UnknownMethod(const MemberHeader& header) {
    return {FailureKind::Unsupported, "unknown method " + DisplayName(header.method)};
}
Failure TruncatedData() { return {FailureKind::Truncated, "truncated data"}; }

}  // namespace

Outcome DecodeMember(RandomAccess& archive, const MemberHeader& header, ByteSink& out, bool forkOnly) {
    if (!CanDecode(header.method)) return UnknownMethod(header);
    if (header.endOffset() > archive.Size()) return TruncatedData();
    RangeSource source(archive, header.dataOffset, header.packedSize);
    ForkSink fork(header, out);
    CrcSink checked(forkOnly ? &fork : &out);
    Outcome failure = Decode(header.method, source, header.packedSize, header.originalSize, checked);
    // Flushes a head still held because the stream ended within its first 128 bytes, even on
    // failure. Without forkOnly the filter received nothing and passes nothing.
    fork.Finish();
    if (failure) return failure->kind() == FailureKind::Unsupported ? UnknownMethod(header) : *failure;
    if (checked.count() != header.originalSize) return TruncatedData();
    if (checked.crc() != header.crc) return Failure(FailureKind::Corrupt, "CRC error");
    return std::nullopt;
}

}  // namespace lha

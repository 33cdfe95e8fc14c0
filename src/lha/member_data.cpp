/*
 * Decodes a member through a chain of sinks: the decoder writes to a CrcSink, which hands the data
 * to the caller's sink, directly or through a ForkSink that cuts out the fork. Length and CRC are
 * judged only after the decoder has ended.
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

bool DecodeMember(RandomAccess& archive, const MemberHeader& header, ByteSink& out, std::string& error, bool forkOnly) {
    if (!CanDecode(header.method)) return error = "unknown method " + DisplayName(header.method), false;
    if (header.endOffset() > archive.Size()) return error = "truncated data", false;
    RangeSource source(archive, header.dataOffset, header.packedSize);
    ForkSink fork(header, out);
    CrcSink checked(forkOnly ? &fork : &out);
    const DecodeStatus status = Decode(header.method, source, header.packedSize, header.originalSize, checked);
    // Comes before the status is looked at, so bytes held back for a MacBinary decision reach
    // `out` even when decoding failed. Without `forkOnly` nothing is held and this writes nothing.
    fork.Finish();
    switch (status) {
    case DecodeStatus::Ok: break;
    case DecodeStatus::Truncated: return error = "truncated data", false;
    case DecodeStatus::Unsupported: return error = "unknown method " + DisplayName(header.method), false;
    case DecodeStatus::Corrupt: return error = "corrupt data", false;
    }
    // Checked ahead of the CRC, so a short result is reported as truncated and not as a CRC error.
    if (checked.count() != header.originalSize) return error = "truncated data", false;
    if (checked.crc() != header.crc) return error = "CRC error", false;
    return true;
}

}  // namespace lha

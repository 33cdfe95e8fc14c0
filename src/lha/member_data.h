#pragma once
// Decoding a member's data and checking it against its CRC.
#include <cstdint>
#include <string>

#include "lha/codec/codec.h"
#include "lha/member_header.h"
#include "lha/random_access.h"

namespace lha {

// Passes data on and keeps its CRC and length.
class CrcSink : public ByteSink {
public:
    explicit CrcSink(ByteSink* next = nullptr) : next_(next) {}
    void Write(const std::uint8_t* data, std::size_t size) override;
    std::uint16_t crc() const { return crc_; }
    std::uint64_t count() const { return count_; }

private:
    ByteSink* next_;
    std::uint16_t crc_ = 0;
    std::uint64_t count_ = 0;
};

// Decodes the member into `out`. Fails ("CRC error", "truncated data",
// "unknown method -lhx-", ...) when the data is not good; `out` may then
// have received some of it. `forkOnly`: of a MacLHA member wrapped in
// MacBinary only its fork goes to `out`; the CRC is checked over the whole
// stream.
[[nodiscard]] Outcome DecodeMember(RandomAccess& archive, const MemberHeader& header, ByteSink& out,
                                   bool forkOnly = false);

}  // namespace lha

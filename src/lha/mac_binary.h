#pragma once
// MacLHA stores a Macintosh file as a MacBinary stream: a 128-byte header,
// the data fork, the resource fork and zero padding. Extraction writes one
// fork only, and only when the header passes every check below, so that an
// ordinary file that happens to start like one is never cut.
#include <cstdint>
#include <optional>

#include "lha/codec/codec.h"
#include "lha/member_header.h"

namespace lha {

constexpr std::size_t MacBinaryHeader = 128;

struct ForkRange {
    std::uint64_t offset = MacBinaryHeader;
    std::uint64_t size = 0;
};

// The fork to extract from a member whose decoded data starts with `head`:
// the data fork, or the resource fork when the data fork is empty. Nothing
// when the member is not a MacLHA MacBinary stream.
std::optional<ForkRange> MacBinaryFork(const MemberHeader& header, const std::uint8_t (&head)[MacBinaryHeader]);

// Passes on only the fork of a MacBinary member, everything of any other.
class ForkSink : public ByteSink {
public:
    ForkSink(const MemberHeader& header, ByteSink& next);
    void Write(const std::uint8_t* data, std::size_t size) override;
    // Passes on what is still held back, for a member shorter than a header.
    void Finish();

private:
    void Pass(const std::uint8_t* data, std::size_t size);

    const MemberHeader& header_;
    ByteSink& next_;
    std::uint8_t head_[MacBinaryHeader] = {};
    std::size_t held_ = 0;
    bool deciding_;
    ForkRange range_{0, UINT64_MAX};  // of the whole stream, until decided
    std::uint64_t at_ = 0;            // stream offset of the next byte passed
};

}  // namespace lha

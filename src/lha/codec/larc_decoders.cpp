// The LArc methods: LZSS over a ring whose match positions are absolute ring
// offsets, turned here into distances back from the next byte.
#include "lha/codec/bit_reader.h"
#include "lha/codec/decoders.h"
#include "lha/codec/larc_ring.h"
#include "lha/codec/output_window.h"

namespace lha {
namespace {

// The distance back from the byte about to be written to ring offset `offset`;
// an offset equal to the write position reads the byte a whole ring back.
std::size_t DistanceTo(const LarcRing& ring, std::uint64_t produced, std::uint32_t offset) {
    const std::uint32_t write = static_cast<std::uint32_t>((ring.start + produced) % ring.size);
    return ((write - offset - 1 + ring.size) % ring.size) + 1;
}

void FillHistory(OutputWindow& out, const LarcRing& ring) {
    for (std::uint32_t d = 1; d <= ring.size; ++d)
        out.SetHistory(d, ring.initial(static_cast<std::uint32_t>((ring.start + ring.size - d) % ring.size)));
}

}  // namespace

DecodeStatus DecodeLzs(ByteSource& source, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& sink) {
    const LarcRing ring = LzsRing();
    BitReader in(source, packedSize);
    OutputWindow out(sink, ring.size, originalSize);
    FillHistory(out, ring);
    while (!out.Finished()) {
        if (in.Overrun()) return DecodeStatus::Truncated;
        in.Refill();
        if (in.Read(1) == 1) {
            out.Literal(static_cast<std::uint8_t>(in.Read(8)));
            continue;
        }
        const std::uint32_t offset = in.Read(11);
        const std::size_t length = in.Read(4) + 2;
        out.Match(DistanceTo(ring, out.Produced(), offset), length);
    }
    return in.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

DecodeStatus DecodeLz5(ByteSource& source, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& sink) {
    const LarcRing ring = Lz5Ring();
    BitReader in(source, packedSize);
    OutputWindow out(sink, ring.size, originalSize);
    FillHistory(out, ring);
    unsigned flags = 0;  // the items' flags, low bit first, above a marker bit
    while (!out.Finished()) {
        if (in.Overrun()) return DecodeStatus::Truncated;
        in.Refill();
        if (flags <= 1) flags = in.Read(8) | 0x100;
        const bool literal = flags & 1;
        flags >>= 1;
        if (literal) {
            out.Literal(static_cast<std::uint8_t>(in.Read(8)));
            continue;
        }
        const std::uint32_t low = in.Read(8);
        const std::uint32_t high = in.Read(8);
        const std::uint32_t offset = low | ((high & 0xF0) << 4);
        out.Match(DistanceTo(ring, out.Produced(), offset), (high & 0x0F) + 3);
    }
    return in.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

}  // namespace lha

// -lk7-: the -lh5- block layout with a 64 KiB history and its own match
// codes: 33 length codes (lengths 3..514, with extra bits) and position
// codes whose extra bits grow every second code.
#include <algorithm>

#include "lha/codec/block_tables.h"
#include "lha/codec/decoders.h"
#include "lha/codec/output_window.h"

namespace lha {
namespace {

constexpr std::size_t History = 1 << 16;
constexpr BlockLayout Layout = {289, 6, 63};

class Lk7Decoder {
public:
    Lk7Decoder(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out)
        : size_(originalSize), in_(in, packedSize), out_(out, History, originalSize) {}

    DecodeStatus Run() {
        std::uint32_t left = 0;  // symbols left in the current block
        while (!out_.Finished()) {
            in_.Refill();
            if (left == 0) {
                if (in_.Overrun()) return DecodeStatus::Truncated;
                left = in_.Read(16);
                if (left == 0 || !tables_.Read(in_)) return Failure();
                in_.Refill();
            }
            --left;
            const std::uint16_t c = tables_.codes.Decode(in_);
            if (c < 256) {
                out_.Literal(static_cast<std::uint8_t>(c));
                continue;
            }
            if (c >= Layout.codeSymbols) return Failure();
            const std::size_t length = MatchLength(c);
            in_.Refill();
            const std::uint16_t p = tables_.positions.Decode(in_);
            if (p > Layout.positionSymbols) return Failure();
            const std::uint64_t distance = Offset(p) + 1;
            if (distance > History) return Failure();
            Copy(static_cast<std::size_t>(distance), length);
        }
        return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Ok;
    }

private:
    // A copy ends at the declared size, wherever the window's block ends.
    std::size_t Within(std::size_t length) const {
        return static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - out_.Produced()));
    }

    DecodeStatus Failure() const { return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Corrupt; }

    // 256..263: 3..10; then four codes for each count of extra bits 1..6,
    // each covering 2^n lengths; 288: 514.
    std::size_t MatchLength(std::uint16_t c) {
        if (c < 264) return c - 253u;
        if (c == 288) return 514;
        const int n = (c - 260) / 4;
        return ((4u + c % 4) << n) + in_.Read(n) + 3;
    }

    // 0..3 as they are; then two codes for each count of extra bits.
    std::uint64_t Offset(std::uint16_t p) {
        if (p < 4) return p;
        const int n = (p - 2) / 2;
        return ((std::uint64_t{2} + p % 2) << n) + in_.Read(n);
    }

    // Longer than the window's longest match: copied in pieces.
    void Copy(std::size_t distance, std::size_t length) {
        while (true) {
            const std::size_t piece = std::min(length, OutputWindow::MaxMatch);
            out_.Match(distance, Within(piece));
            length -= piece;
            if (length == 0 || out_.Finished()) return;
        }
    }

    std::uint64_t size_;
    BitReader in_;
    OutputWindow out_;
    BlockTables tables_{Layout};
};

}  // namespace

DecodeStatus DecodeLk7(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out) {
    Lk7Decoder decoder(in, packedSize, originalSize, out);
    return decoder.Run();
}

}  // namespace lha

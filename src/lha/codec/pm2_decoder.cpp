// -pm2-: LZ77 over an 8 KiB history, with a prefix code for the commands and
// one for the offset classes. The codes are sent again at fixed points of the
// output: as more history exists, farther offset classes become possible.
#include <algorithm>
#include <array>

#include "lha/codec/bit_reader.h"
#include "lha/codec/byte_ranks.h"
#include "lha/codec/decoders.h"
#include "lha/codec/huffman_decoder.h"
#include "lha/codec/output_window.h"

namespace lha {
namespace {

constexpr std::size_t History = 8192;
constexpr int Commands = 29;  // 0..7 literals, 8..28 copies
constexpr int MaxDescribed = 31;
constexpr int OffsetClasses = 8;

// Literal commands 0..7: the base rank and the width of the rank that follows.
constexpr std::array<std::uint8_t, 8> RankBase = {0, 8, 16, 32, 64, 96, 128, 192};
constexpr std::array<std::uint8_t, 8> RankBits = {3, 3, 4, 5, 5, 5, 6, 6};

class Pm2Decoder {
public:
    Pm2Decoder(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out)
        : size_(originalSize), in_(in, packedSize), out_(out, History, originalSize) {
        offsets_.Build(nullptr, 0);  // no class until a code for them is read
    }

    DecodeStatus Run() {
        in_.Refill();
        in_.Read(1);  // carries nothing a decoder needs
        if (!ReadCommandCode() || !ReadOffsetCodeIfUsed(5)) return Failure();
        std::uint64_t nextTables = 1024;
        while (!out_.Finished()) {
            if (in_.Overrun()) return DecodeStatus::Truncated;
            while (out_.Produced() >= nextTables) {
                if (!ReadScheduledTables(nextTables)) return Failure();
                nextTables = nextTables < 4096 ? nextTables * 2 : nextTables + 4096;
            }
            if (!DecodeCommand()) return Failure();
        }
        return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Ok;
    }

private:
    // A copy ends at the declared size, wherever the window's block ends.
    std::size_t Within(std::size_t length) const {
        return static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - out_.Produced()));
    }

    DecodeStatus Failure() const { return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Corrupt; }

    // At 1024 and 2048 bytes the offset code grows by one class; from 4096
    // on, every 4096 bytes, a flag tells whether both codes are sent anew
    // (at 4096 the offset code with all eight classes follows in any case).
    bool ReadScheduledTables(std::uint64_t threshold) {
        if (threshold == 1024) return ReadOffsetCodeIfUsed(6);
        if (threshold == 2048) return ReadOffsetCodeIfUsed(7);
        in_.Refill();
        const bool fresh = in_.Read(1) == 1;
        if (fresh && !ReadCommandCode()) return false;
        return (fresh || threshold == 4096) ? ReadOffsetCodeIfUsed(8) : true;
    }

    bool ReadCommandCode() {
        in_.Refill();
        described_ = static_cast<int>(in_.Read(5));
        least_ = static_cast<int>(in_.Read(3));
        if (least_ == 0) {
            // One command only, coded in no bits.
            if (described_ == 0) return false;
            commands_.BuildSingle(static_cast<std::uint16_t>(described_ - 1));
            return true;
        }
        const int width = static_cast<int>(in_.Read(3));
        std::array<std::uint8_t, MaxDescribed> lengths{};
        int used = 0;
        for (int s = 0; s < described_; ++s) {
            in_.Refill();
            const int v = static_cast<int>(in_.Read(width));
            if (v == 0) continue;
            const int length = least_ + v - 1;
            if (length > HuffmanDecoder::MaxLength) return false;
            lengths[s] = static_cast<std::uint8_t>(length);
            ++used;
        }
        return used >= 2 && commands_.Build(lengths.data(), described_);
    }

    // Only copies of commands 9 and up use an offset class.
    bool OffsetsUsed() const { return described_ >= 10 && !(described_ == Commands && least_ == 0); }

    bool ReadOffsetCodeIfUsed(int classes) {
        if (!OffsetsUsed()) return true;
        in_.Refill();
        std::array<std::uint8_t, OffsetClasses> lengths{};
        int used = 0, last = 0;
        for (int s = 0; s < classes; ++s) {
            lengths[s] = static_cast<std::uint8_t>(in_.Read(3));
            if (lengths[s] != 0) ++used, last = s;
        }
        if (used == 1) {
            offsets_.BuildSingle(static_cast<std::uint16_t>(last));
            return true;
        }
        // With no class at all, any copy that needs one fails to decode.
        return offsets_.Build(lengths.data(), classes);
    }

    bool DecodeCommand() {
        in_.Refill();
        const std::uint16_t c = commands_.Decode(in_);
        if (c >= Commands) return false;
        if (c < 8) {
            const std::uint8_t b = ranks_.Take(RankBase[c] + in_.Read(RankBits[c]));
            out_.Literal(b);
            return true;
        }
        std::size_t length;
        std::uint32_t offset = 0;
        if (c == 28) {
            length = 256;
        } else if (c == 8) {
            length = 2;
            offset = in_.Read(6);
        } else {
            length = c <= 22 ? c - 6u : LongLength(c);
            if (!ReadOffset(offset)) return false;
        }
        Copy(offset + 1, length);
        return true;
    }

    // Commands 23..27: a base and a few bits.
    std::size_t LongLength(std::uint16_t c) {
        static constexpr std::array<std::uint8_t, 5> Base = {17, 25, 33, 65, 129};
        static constexpr std::array<std::uint8_t, 5> Bits = {3, 3, 5, 6, 7};
        return Base[c - 23] + in_.Read(Bits[c - 23]);
    }

    // Class 0: offsets 0..63; class k: 2^(k+5) plus k+5 bits.
    bool ReadOffset(std::uint32_t& offset) {
        in_.Refill();
        const std::uint16_t k = offsets_.Decode(in_);
        if (k >= OffsetClasses) return false;
        offset = k == 0 ? in_.Read(6) : (1u << (k + 5)) + in_.Read(k + 5);
        return true;
    }

    void Copy(std::size_t distance, std::size_t length) {
        const std::uint8_t* from = out_.Position();
        out_.Match(distance, Within(length));
        for (const std::uint8_t* p = from; p < out_.Position(); ++p) ranks_.Use(*p);
    }

    std::uint64_t size_;
    BitReader in_;
    OutputWindow out_;
    ByteRanks ranks_;
    HuffmanDecoder commands_{10};
    HuffmanDecoder offsets_{7};
    int described_ = 0;  // commands the last code described
    int least_ = 0;      // its shortest code length, 0 for a one-command code
};

}  // namespace

DecodeStatus DecodePm2(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out) {
    Pm2Decoder decoder(in, packedSize, originalSize, out);
    return decoder.Run();
}

}  // namespace lha

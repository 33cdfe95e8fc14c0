// -lh4- .. -lh7-: blocks of SIZE symbols, each with its own T, C and P tables.
#include <algorithm>
#include <array>

#include "lha/codec/bit_reader.h"
#include "lha/codec/decoders.h"
#include "lha/codec/huffman_decoder.h"
#include "lha/codec/output_window.h"
#include "lha/codec/static_huffman_format.h"

namespace lha {
namespace {

using namespace static_huffman;

class BlockDecoder {
public:
    BlockDecoder(int dictionaryBits, ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize,
                 ByteSink& out)
        : dictionaryBits_(dictionaryBits),
          params_(ParamsFor(dictionaryBits)),
          in_(in, packedSize),
          out_(out, std::size_t{1} << dictionaryBits, originalSize) {}

    DecodeStatus Run() {
        std::uint32_t left = 0;  // symbols left in the current block
        while (!out_.Finished()) {
            in_.Refill();
            if (left == 0) {
                if (in_.Overrun()) return DecodeStatus::Truncated;
                left = in_.Read(16);
                if (left == 0) return Failure();
                joinSymbols_ = left >= JoiningSymbols;
                if (DecodeStatus s = ReadTables(); s != DecodeStatus::Ok) return s;
            }
            if (!(joinSymbols_ ? DecodeQuickly<true>(left) : DecodeQuickly<false>(left))) return Failure();
            if (left == 0 || out_.Position() >= out_.Stop()) continue;
            in_.Refill();
            --left;
            const std::uint16_t c = codes_.Decode(in_);
            if (c < 256) {
                out_.Literal(static_cast<std::uint8_t>(c));
                continue;
            }
            if (c >= NC) return Failure();
            const std::uint16_t p = positions_.Decode(in_);
            if (p >= params_.np) return Failure();
            std::uint32_t distance = p <= 1 ? p : (1u << (p - 1)) + in_.Read(p - 1);
            ++distance;
            if (distance > params_.window) return Failure();
            out_.Match(distance, c - 253);
        }
        return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Ok;
    }

private:
    // A symbol takes at most 16 + 16 + 19 bits, the bit buffer may be up to
    // eight bytes behind, and the next eight bytes are loaded ahead: symbols
    // that surely find whole bytes ahead.
    static std::uint32_t SymbolsAhead(std::ptrdiff_t bytesAhead) {
        return bytesAhead < 16 ? 0 : static_cast<std::uint32_t>((bytesAhead - 16) / 7);
    }

    // Symbols while the input has bytes ahead and a longest match fits in the
    // output, with the state in locals; false on a bad code. Two literals may
    // come at once, so the last symbol of a block is left to the caller.
    // Without `Joined` the table marks nothing: a short block's literal is
    // stored as it is, as pieces would cost more there than they save.
    template <bool Joined>
    bool DecodeQuickly(std::uint32_t& left) {
        BitReader::State bits = in_.Save();
        std::uint8_t* pos = out_.Position();
        std::uint8_t* const last = out_.Stop() - OutputWindow::MaxMatch;
        const auto codes = codes_.Fast<CodeRootBits>();
        const auto positions = positions_.Fast<PositionRootBits>();
        const std::uint32_t np = static_cast<std::uint32_t>(params_.np);
        const std::uint32_t window = params_.window;
        bool good = true;
        // A literal adds a byte for a symbol, so pos + budget <= last holds
        // through literals; only a match needs to check it again.
        while (good && left >= 2 && pos <= last) {
            const auto room = static_cast<std::uint32_t>(std::min<std::ptrdiff_t>(last - pos, MaxBlockSymbols));
            std::uint32_t budget = std::min({left, SymbolsAhead(in_.BytesAhead(bits)), room});
            if (budget < 2) break;
            left -= budget;
            std::uint64_t ahead = BitReader::Ahead(bits);
            for (;;) {
                // The root entry is looked up before the refill, so the lookup
                // waits for no load of input: 12 bits are always buffered here.
                const HuffmanDecoder::Entry e = codes.Root(bits);
                BitReader::Fill(bits, ahead);
                if constexpr (Joined) {
                    if (codes.Whole(e)) {
                        const auto piece = codes.Take(bits, e);
                        budget -= piece.symbols;
                        OutputWindow::Put(pos, piece.literal, piece.literals, piece.distance, piece.bytes);
                        if (budget < 2 || pos + budget > last) break;
                        continue;
                    }
                }
                --budget;
                const std::uint16_t c = codes.Finish(bits, e);
                if (c < 256) {
                    *pos++ = static_cast<std::uint8_t>(c);
                    if (budget < 2) break;
                    continue;
                }
                const std::uint32_t p = positions.Decode(bits);
                if (c >= NC || p >= np) {
                    good = false;
                    break;
                }
                // Codes 0 and 1 are the distances 1 and 2; code p > 1 has p - 1 extra bits.
                const int extra = static_cast<int>(p) - (p != 0);
                BitReader::Fill(bits, ahead);  // 40 bits or more remain after the extra bits
                const std::uint32_t distance = ((2u << p) >> 2) + BitReader::TakeUpTo(bits, extra) + 1;
                if (distance > window) {
                    good = false;
                    break;
                }
                OutputWindow::Copy(pos, distance, c - 253u);
                if (budget < 2 || pos + budget > last) break;
            }
            left += budget;
        }
        in_.Restore(bits);
        out_.SetPosition(pos);
        return good;
    }

    // A bad code is the common sign of a cut-short member read past its end.
    DecodeStatus Failure() const { return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Corrupt; }

    // A length of the T and P tables: three bits, and beyond 6 a run of ones.
    bool ReadLength(std::uint8_t& length) {
        int len = static_cast<int>(in_.Read(3));
        if (len == 7) {
            while (in_.Read(1) == 1) {
                if (++len > HuffmanDecoder::MaxLength) return false;
            }
        }
        length = static_cast<std::uint8_t>(len);
        return true;
    }

    // The T table and the P table share one layout; only T has the SKIP field.
    DecodeStatus ReadLengthTable(HuffmanDecoder& decoder, int countBits, int maxCount, bool hasSkip) {
        in_.Refill();
        const int count = static_cast<int>(in_.Read(countBits));
        if (count == 0) {
            // An out-of-range symbol fails only when a block actually uses it.
            decoder.BuildSingle(static_cast<std::uint16_t>(in_.Read(countBits)));
            return DecodeStatus::Ok;
        }
        if (count > maxCount) return Failure();
        std::array<std::uint8_t, 32> lengths{};
        for (int i = 0; i < count;) {
            in_.Refill();
            if (!ReadLength(lengths[i++])) return Failure();
            if (hasSkip && i == 3) {
                i += static_cast<int>(in_.Read(2));
                if (i > count) return Failure();
            }
        }
        return decoder.Build(lengths.data(), count) ? DecodeStatus::Ok : Failure();
    }

    DecodeStatus ReadCodeTable() {
        in_.Refill();
        const int count = static_cast<int>(in_.Read(CCountBits));
        if (count == 0) {
            codes_.BuildSingle(static_cast<std::uint16_t>(in_.Read(CCountBits)));
            return DecodeStatus::Ok;
        }
        if (count > NC) return Failure();
        std::array<std::uint8_t, NC> lengths{};
        for (int i = 0; i < count;) {
            in_.Refill();
            const std::uint16_t t = lengthCodes_.Decode(in_);
            int zeros = 0;
            if (t == 0) {
                zeros = 1;
            } else if (t == 1) {
                zeros = 3 + static_cast<int>(in_.Read(4));
            } else if (t == 2) {
                zeros = 20 + static_cast<int>(in_.Read(9));
            } else if (t < NT) {
                lengths[i++] = static_cast<std::uint8_t>(t - 2);
                continue;
            } else {
                return Failure();
            }
            if (i + zeros > count) return Failure();
            i += zeros;  // the lengths are zero already
        }
        if (!codes_.Build(lengths.data(), count, joinSymbols_)) return Failure();
        return DecodeStatus::Ok;
    }

    DecodeStatus ReadTables() {
        if (DecodeStatus s = ReadLengthTable(lengthCodes_, TCountBits, NT, true); s != DecodeStatus::Ok) return s;
        if (DecodeStatus s = ReadCodeTable(); s != DecodeStatus::Ok) return s;
        if (DecodeStatus s = ReadLengthTable(positions_, params_.pBits, params_.np, false); s != DecodeStatus::Ok)
            return s;
        // Position codes beyond the dictionary's bits may stand for distances
        // outside the window, which the quick path would not check.
        if (joinSymbols_) codes_.Join(positions_, std::min<std::uint32_t>(params_.np, dictionaryBits_ + 1));
        return DecodeStatus::Ok;
    }

    int dictionaryBits_;
    Params params_;
    BitReader in_;
    OutputWindow out_;
    HuffmanDecoder lengthCodes_{8};
    static constexpr int CodeRootBits = 12;
    static constexpr int PositionRootBits = 8;
    HuffmanDecoder codes_{CodeRootBits};
    // Pairing and joining visit all 4,096 root entries: they pay only over longer blocks.
    static constexpr std::uint32_t JoiningSymbols = 4096;
    bool joinSymbols_ = false;
    HuffmanDecoder positions_{PositionRootBits};
};

}  // namespace

DecodeStatus DecodeStaticHuffman(int dictionaryBits, ByteSource& in, std::uint64_t packedSize,
                                 std::uint64_t originalSize, ByteSink& out) {
    BlockDecoder decoder(dictionaryBits, in, packedSize, originalSize, out);
    return decoder.Run();
}

}  // namespace lha

#include "lha/codec/block_tables.h"

#include <array>
#include <vector>

namespace lha {
namespace {
constexpr int LengthSymbols = 19;  // three zero-run codes and the lengths 1..16
constexpr int MaxPositionSymbols = 64;
}  // namespace

bool BlockTables::Read(BitReader& in) {
    return ReadLengthTable(in, lengthCodes_, 5, LengthSymbols, true) && ReadCodeTable(in) &&
           ReadLengthTable(in, positions, layout_.positionCountBits, layout_.positionSymbols, false);
}

// Three bits, and beyond 6 a run of ones.
bool BlockTables::ReadLength(BitReader& in, std::uint8_t& length) {
    int len = static_cast<int>(in.Read(3));
    if (len == 7) {
        while (in.Read(1) == 1) {
            if (++len > HuffmanDecoder::MaxLength) return false;
        }
    }
    length = static_cast<std::uint8_t>(len);
    return true;
}

// The length table and the position table share one layout; only the
// length table skips a few symbols after the third.
bool BlockTables::ReadLengthTable(BitReader& in, HuffmanDecoder& decoder, int countBits, int maxCount, bool hasSkip) {
    in.Refill();
    const int count = static_cast<int>(in.Read(countBits));
    if (count == 0) {
        // An out-of-range symbol fails only when a block actually uses it.
        decoder.BuildSingle(static_cast<std::uint16_t>(in.Read(countBits)));
        return true;
    }
    if (count > maxCount || count > MaxPositionSymbols) return false;
    std::array<std::uint8_t, MaxPositionSymbols> lengths{};
    for (int i = 0; i < count;) {
        in.Refill();
        if (!ReadLength(in, lengths[i++])) return false;
        if (hasSkip && i == 3) {
            i += static_cast<int>(in.Read(2));
            if (i > count) return false;
        }
    }
    return decoder.Build(lengths.data(), count);
}

bool BlockTables::ReadCodeTable(BitReader& in) {
    in.Refill();
    const int count = static_cast<int>(in.Read(9));
    if (count == 0) {
        codes.BuildSingle(static_cast<std::uint16_t>(in.Read(9)));
        return true;
    }
    if (count > layout_.codeSymbols) return false;
    std::vector<std::uint8_t> lengths(count);
    for (int i = 0; i < count;) {
        in.Refill();
        const std::uint16_t t = lengthCodes_.Decode(in);
        int zeros = 0;
        if (t == 0) {
            zeros = 1;
        } else if (t == 1) {
            zeros = 3 + static_cast<int>(in.Read(4));
        } else if (t == 2) {
            zeros = 20 + static_cast<int>(in.Read(9));
        } else if (t < LengthSymbols) {
            lengths[i++] = static_cast<std::uint8_t>(t - 2);
            continue;
        } else {
            return false;
        }
        if (i + zeros > count) return false;
        i += zeros;  // the lengths are zero already
    }
    return codes.Build(lengths.data(), count);
}

}  // namespace lha

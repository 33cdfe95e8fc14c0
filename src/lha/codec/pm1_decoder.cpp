// -pm1-: LZ77 with fixed codes. Literals come in runs, each one a rank group
// (by one of 32 fixed group codes the stream picks) and the rank within it;
// the widths of the copy fields grow with the output, since no offset may
// reach before the first byte.
#include <algorithm>
#include <array>
#include <string_view>

#include "lha/codec/bit_reader.h"
#include "lha/codec/byte_ranks.h"
#include "lha/codec/decoders.h"
#include "lha/codec/output_window.h"

namespace lha {
namespace {

constexpr std::size_t History = 16384;  // the farthest copy reaches 10816 back
constexpr int LongestRun = 216;         // a run this long is not followed by a copy

// The code of each rank group a..f in each group table, as bits in stream
// order; "-" marks a group the table cannot code. Table 17 has no code for
// a and b and two each for d and e.
constexpr std::array<std::array<std::string_view, 6>, 32> GroupCodes = {{
    {"0000", "0001", "001", "01", "10", "11"},
    {"000", "001", "010", "10", "11", "011"},
    {"000", "001", "01", "10", "110", "111"},
    {"00", "010", "011", "10", "110", "111"},
    {"00", "010", "10", "011", "110", "111"},
    {"00", "010", "10", "11", "0110", "0111"},
    {"00", "01", "100", "101", "110", "111"},
    {"00", "01", "100", "11", "1010", "1011"},
    {"00", "01", "10", "110", "1110", "1111"},
    {"0", "1000", "101", "110", "111", "1001"},
    {"0", "1000", "101", "11", "10010", "10011"},
    {"0", "1000", "1001", "101", "110", "111"},
    {"0", "100", "1010", "110", "111", "1011"},
    {"0", "100", "101", "110", "1110", "1111"},
    {"0", "100", "11", "1010", "10110", "10111"},
    {"0", "10", "1100", "1101", "1110", "1111"},
    {"0", "10", "110", "1110", "11110", "11111"},
    {"-", "-", "01", "000 10", "001 11", "-"},
    {"00", "010", "10", "11", "011", "-"},
    {"00", "01", "10", "110", "111", "-"},
    {"0", "1000", "101", "11", "1001", "-"},
    {"0", "100", "101", "110", "111", "-"},
    {"0", "100", "11", "1010", "1011", "-"},
    {"0", "10", "110", "1110", "1111", "-"},
    {"000", "001", "01", "1", "-", "-"},
    {"00", "010", "1", "011", "-", "-"},
    {"00", "01", "10", "11", "-", "-"},
    {"0", "100", "11", "101", "-", "-"},
    {"0", "10", "110", "111", "-", "-"},
    {"0", "10", "11", "-", "-", "-"},
    {"0", "1", "-", "-", "-", "-"},
    {"", "-", "-", "-", "-", "-"},
}};
constexpr std::array<std::uint8_t, 6> GroupBase = {0, 16, 32, 64, 128, 192};
constexpr std::array<std::uint8_t, 6> GroupBits = {4, 4, 5, 6, 6, 6};
constexpr int LongestGroupCode = 5;

// One group table as a lookup by code length and value.
class GroupCode {
public:
    explicit GroupCode(int table) {
        group_.fill(-1);
        for (int g = 0; g < 6; ++g) {
            std::string_view codes = GroupCodes[table][g];
            while (codes != "-") {
                const std::size_t end = std::min(codes.find(' '), codes.size());
                unsigned value = 0;
                for (std::size_t i = 0; i < end; ++i) value = value * 2 + (codes[i] - '0');
                group_[Slot(static_cast<int>(end), value)] = static_cast<std::int8_t>(g);
                if (end == codes.size()) break;
                codes.remove_prefix(end + 1);
            }
        }
    }
    // The group, or -1 when the bits read are no code of the table.
    int Decode(BitReader& in) const {
        unsigned value = 0;
        for (int length = 0; length <= LongestGroupCode; ++length) {
            if (length > 0) value = value * 2 + in.Read(1);
            if (group_[Slot(length, value)] >= 0) return group_[Slot(length, value)];
        }
        return -1;
    }

private:
    static std::size_t Slot(int length, unsigned value) { return (std::size_t{1} << length) - 1 + value; }
    std::array<std::int8_t, (2 << LongestGroupCode) - 1> group_{};
};

// The width that reaches every offset below `pos` from `base`: 8 bits at
// least, at most `widest`.
int GrowingWidth(std::uint64_t pos, std::uint32_t base, int widest) {
    int width = 8;
    while (width < widest && base + (std::uint64_t{1} << width) <= pos) ++width;
    return width;
}

class Pm1Decoder {
public:
    Pm1Decoder(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out)
        : size_(originalSize),
          in_(in, packedSize),
          out_(out, History, originalSize),
          groups_((in_.Refill(), in_.Read(5))) {}

    DecodeStatus Run() {
        while (!out_.Finished()) {
            if (in_.Overrun()) return DecodeStatus::Truncated;
            in_.Refill();
            if (in_.Read(1) == 1) {
                const int run = RunLength();
                for (int i = 0; i < run; ++i) {
                    if (out_.Finished()) return Done();
                    if (!Literal()) return Failure();
                }
                // The output may end right after a run, with no copy.
                if (run == LongestRun || out_.Finished()) continue;
            }
            if (!CopyCommand()) return Failure();
        }
        return Done();
    }

private:
    // A copy ends at the declared size, wherever the window's block ends.
    std::size_t Within(std::size_t length) const {
        return static_cast<std::size_t>(std::min<std::uint64_t>(length, size_ - out_.Produced()));
    }

    DecodeStatus Done() const { return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Ok; }
    DecodeStatus Failure() const { return in_.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Corrupt; }

    int RunLength() {
        in_.Refill();
        if (unsigned v = in_.Read(2); v < 3) return static_cast<int>(v) + 1;
        if (unsigned v = in_.Read(3); v < 7) return static_cast<int>(v) + 4;
        const unsigned v = in_.Read(4);
        if (v < 14) return static_cast<int>(v) + 11;
        return v == 14 ? static_cast<int>(in_.Read(6)) + 25 : static_cast<int>(in_.Read(7)) + 89;
    }

    bool Literal() {
        in_.Refill();
        const int g = groups_.Decode(in_);
        if (g < 0) return false;
        out_.Literal(ranks_.Take(GroupBase[g] + in_.Read(GroupBits[g])));
        return true;
    }

    // Copy kinds: 0 and 1 copy two bytes, 2..5 read a length; a kind bit
    // is sent only once enough output exists for the kinds it tells apart.
    int Kind(std::uint64_t pos) {
        if (in_.Read(1) == 0) {
            if (pos >= 576 && in_.Read(1) == 1) return 4;
            return pos >= 64 ? static_cast<int>(in_.Read(1)) : 0;
        }
        if (pos >= 64 && in_.Read(1) == 0) return 3;
        return (pos < 2624 || in_.Read(1) == 1) ? 2 : 5;
    }

    std::size_t CopyLength() {
        if (unsigned v = in_.Read(2); v < 3) return v + 3;
        const unsigned v = in_.Read(3);
        if (v < 5) return v + 6;
        if (v == 5) return in_.Read(2) + 11;
        if (v == 6) return in_.Read(3) + 15;
        const unsigned w = in_.Read(6);
        if (w < 62) return w + 23;
        return w == 62 ? in_.Read(5) + 85 : in_.Read(7) + 117;
    }

    std::uint32_t Offset(int kind, std::uint64_t pos) {
        switch (kind) {
        case 0: return in_.Read(6);
        case 1: return 64 + in_.Read(8);
        case 2: return in_.Read(6);
        case 3: return 64 + in_.Read(pos < 320 ? 8 : 9);
        case 4: return 576 + in_.Read(GrowingWidth(pos, 576, 11));
        default: return 2624 + in_.Read(GrowingWidth(pos, 2624, 13));
        }
    }

    bool CopyCommand() {
        in_.Refill();
        const std::uint64_t pos = out_.Produced();
        const int kind = Kind(pos);
        const std::size_t length = kind <= 1 ? 2 : CopyLength();
        in_.Refill();
        const std::uint32_t offset = Offset(kind, pos);
        if (offset >= pos) return false;  // before the first byte
        const std::uint8_t* from = out_.Position();
        out_.Match(offset + 1, Within(length));
        for (const std::uint8_t* p = from; p < out_.Position(); ++p) ranks_.Use(*p);
        return true;
    }

    std::uint64_t size_;
    BitReader in_;
    OutputWindow out_;
    GroupCode groups_;
    ByteRanks ranks_;
};

}  // namespace

DecodeStatus DecodePm1(ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out) {
    Pm1Decoder decoder(in, packedSize, originalSize, out);
    return decoder.Run();
}

}  // namespace lha

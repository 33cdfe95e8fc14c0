// -lh1-: each symbol walks the adaptive tree bit by bit; a match symbol is
// followed by a 12-bit distance whose upper six bits have a fixed prefix code.
#include <array>

#include "lha/codec/adaptive_tree.h"
#include "lha/codec/bit_reader.h"
#include "lha/codec/decoders.h"
#include "lha/codec/output_window.h"

namespace lha {
namespace {

constexpr int Window = 4096;

struct PrefixEntry {
    std::uint8_t upper;
    std::uint8_t length;
};

// Upper six distance bits by their 8-bit code prefix: 1, 3, 8, 12, 24 and 16
// values with codes of 3 .. 8 bits, assigned canonically.
constexpr std::array<PrefixEntry, 256> MakeUpperTable() {
    std::array<PrefixEntry, 256> table{};
    constexpr int countOfLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    int code = 0;
    int upper = 0;
    for (int len = 1; len <= 8; ++len) {
        for (int i = 0; i < countOfLength[len]; ++i, ++code, ++upper) {
            for (int fill = 0; fill < (1 << (8 - len)); ++fill)
                table[(code << (8 - len)) | fill] =
                    PrefixEntry{static_cast<std::uint8_t>(upper), static_cast<std::uint8_t>(len)};
        }
        code <<= 1;
    }
    return table;
}

constexpr auto UpperTable = MakeUpperTable();

}  // namespace

DecodeStatus DecodeAdaptiveHuffman(ByteSource& source, std::uint64_t packedSize, std::uint64_t originalSize,
                                   ByteSink& sink) {
    BitReader in(source, packedSize);
    OutputWindow out(sink, Window, originalSize);
    AdaptiveTree tree;
    while (!out.Finished()) {
        if (in.Overrun()) return DecodeStatus::Truncated;
        int slot = AdaptiveTree::Root;
        while (!tree.IsLeaf(slot)) slot = tree.Child(slot, static_cast<int>(in.Read(1)));
        const int symbol = tree.SymbolAt(slot);
        tree.Update(symbol);
        if (symbol < 256) {
            out.Literal(static_cast<std::uint8_t>(symbol));
            continue;
        }
        in.Refill();
        const PrefixEntry e = UpperTable[in.Peek(8)];
        in.Skip(e.length);
        const std::uint32_t distance = ((static_cast<std::uint32_t>(e.upper) << 6) | in.Read(6)) + 1;
        out.Match(distance, static_cast<std::size_t>(symbol - 253));
    }
    return in.Overrun() ? DecodeStatus::Truncated : DecodeStatus::Ok;
}

}  // namespace lha

#include "lha/codec/huffman_decoder.h"

#include <algorithm>
#include <array>

namespace lha {

bool HuffmanDecoder::Build(const std::uint8_t* lengths, int count, bool markLiterals) {
    if (count > MaxSymbols) return false;
    std::array<int, MaxLength + 1> perLength{};
    int used = 0;
    int longest = 0;
    for (int i = 0; i < count; ++i) {
        if (lengths[i] > MaxLength) return false;
        if (lengths[i] == 0) continue;
        ++perLength[lengths[i]];
        ++used;
        if (lengths[i] > longest) longest = lengths[i];
    }
    std::uint32_t kraft = 0;
    for (int len = 1; len <= MaxLength; ++len) kraft += static_cast<std::uint32_t>(perLength[len]) << (MaxLength - len);
    if (kraft > (1u << MaxLength)) return false;
    if (used >= 2 && kraft != (1u << MaxLength)) return false;

    const int root = rootBits_;
    const int subBits = longest > root ? longest - root : 0;
    table_.assign(std::size_t{1} << root, Pack(Entry{}));
    if (used == 0) return true;

    std::array<std::uint32_t, MaxLength + 2> nextCode{};
    for (int len = 1; len <= MaxLength; ++len) nextCode[len + 1] = (nextCode[len] + perLength[len]) << 1;
    for (int sym = 0; sym < count; ++sym) {
        const int len = lengths[sym];
        if (len == 0) continue;
        const std::uint32_t code = nextCode[len]++;
        if (len <= root) {
            const bool literal = markLiterals && sym < 256;
            codeLengths_[sym] = static_cast<std::uint8_t>(len);
            const Entry e{static_cast<std::uint16_t>(sym), static_cast<std::uint8_t>(len),
                          static_cast<std::uint8_t>(literal ? LiteralMark | 1 : 0)};
            const std::uint32_t first = code << (root - len);
            std::fill_n(table_.begin() + first, std::size_t{1} << (root - len), Pack(e));
            continue;
        }
        const std::uint32_t prefix = code >> (len - root);
        if (Unpack(table_[prefix]).kind == 0) {
            table_[prefix] =
                Pack(Entry{static_cast<std::uint16_t>(table_.size()), 0, static_cast<std::uint8_t>(subBits)});
            table_.resize(table_.size() + (std::size_t{1} << subBits), Pack(Entry{}));
        }
        const std::uint32_t tail = code & ((1u << (len - root)) - 1);
        const std::uint32_t first = Unpack(table_[prefix]).value + (tail << (longest - len));
        for (std::uint32_t i = 0; i < (1u << (longest - len)); ++i)
            table_[first + i] = Pack(Entry{static_cast<std::uint16_t>(sym), static_cast<std::uint8_t>(len), 0});
    }
    return true;
}

void HuffmanDecoder::Join(const HuffmanDecoder& positions, std::uint32_t positionCodes) {
    const int root = rootBits_;
    const std::uint32_t size = 1u << root;
    // A code of `length` bits fills a run of root entries, one for each
    // pattern of the bits after it; each run is visited once.
    for (std::uint32_t i = 0; i < size;) {
        const Entry e = Unpack(table_[i]);
        if (e.kind == (LiteralMark | 1)) {
            PairRun(i, e);
        } else if (e.kind == 0 && e.length != 0 && e.value >= FirstLength && e.value < FirstLength + Lengths) {
            // (a table of one code that takes no bits is left as it is)
            JoinRun(i, e, positions, positionCodes);
        } else {
            ++i;
            continue;
        }
        i += 1u << (root - e.length);
    }
}

void HuffmanDecoder::PairRun(std::uint32_t first, Entry e) {
    const std::uint32_t count = 1u << (rootBits_ - e.length);
    for (std::uint32_t after = 0; after < count; ++after) {
        // The entry the bits after the literal lead to may be paired
        // already: its first literal is what follows here.
        const Entry next = Unpack(table_[after << e.length]);
        if ((next.kind & LiteralMark) == 0) continue;
        const std::uint8_t second = static_cast<std::uint8_t>(next.value);
        const int length = e.length + codeLengths_[second];
        if (length > rootBits_) continue;
        table_[first + after] =
            Pack(Entry{static_cast<std::uint16_t>(e.value | (second << 8)), static_cast<std::uint8_t>(length),
                       static_cast<std::uint8_t>(LiteralMark | 2)});
    }
}

void HuffmanDecoder::JoinRun(std::uint32_t first, Entry e, const HuffmanDecoder& positions,
                             std::uint32_t positionCodes) {
    const int rest = rootBits_ - e.length;
    const std::uint32_t count = 1u << rest;
    for (std::uint32_t after = 0; after < count; ++after) {
        // The bits after the length code, padded with zeros: a position code
        // no longer than them is found whatever the padding.
        const std::uint32_t bits = after << e.length;
        const Entry p =
            Unpack(positions.table_[rootBits_ >= positions.rootBits_ ? bits >> (rootBits_ - positions.rootBits_)
                                                                     : bits << (positions.rootBits_ - rootBits_)]);
        if (p.kind != 0 || p.length > rest || p.value >= positionCodes) continue;
        const int extra = p.value - (p.value != 0);
        table_[first + after] = Pack(Entry{static_cast<std::uint16_t>((e.value - FirstLength) | (p.value << 8)),
                                           static_cast<std::uint8_t>(e.length + p.length + extra),
                                           static_cast<std::uint8_t>(MatchMark | extra)});
    }
}

void HuffmanDecoder::BuildSingle(std::uint16_t symbol) {
    table_.assign(std::size_t{1} << rootBits_, Pack(Entry{symbol, 0, 0}));
}

}  // namespace lha

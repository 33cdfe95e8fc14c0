#include "lha/codec/huffman_decoder.h"

#include <algorithm>
#include <array>

namespace lha {

bool HuffmanDecoder::Build(const std::uint8_t* lengths, int count, bool markLiterals) {
    if (count > MaxSymbols) return false;
    // Counted with no branch on each length, which a block's mix of unused
    // and used symbols would mispredict: unused symbols and lengths too
    // long have buckets of their own.
    std::array<int, MaxLength + 2> perLength{};
    for (int i = 0; i < count; ++i) ++perLength[std::min<int>(lengths[i], MaxLength + 1)];
    if (perLength[MaxLength + 1] != 0) return false;
    const int used = count - perLength[0];
    int longest = MaxLength;
    while (longest > 0 && perLength[longest] == 0) --longest;
    std::uint32_t kraft = 0;
    for (int len = 1; len <= MaxLength; ++len) kraft += static_cast<std::uint32_t>(perLength[len]) << (MaxLength - len);
    if (kraft > (1u << MaxLength)) return false;
    if (used >= 2 && kraft != (1u << MaxLength)) return false;

    const std::size_t rootSize = std::size_t{1} << rootBits_;
    if (used == 0) {
        Fill(rootSize, Pack(Entry{}));
        return true;
    }
    // In canonical order (by length, then by symbol) the codes count up from
    // zero, so their runs of entries follow one another: the table is
    // written front to back once, with no clearing first. Unused symbols
    // sort first and are passed over.
    std::array<int, MaxLength + 1> firstOfLength{};
    for (int len = 0; len < MaxLength; ++len) firstOfLength[len + 1] = firstOfLength[len] + perLength[len];
    std::array<std::uint16_t, MaxSymbols> order;
    for (int sym = 0; sym < count; ++sym) order[firstOfLength[lengths[sym]]++] = static_cast<std::uint16_t>(sym);
    const std::uint16_t* const codes = order.data() + perLength[0];
    const int shortCodes = used - (longest > rootBits_ ? CountLonger(perLength, rootBits_) : 0);
    const std::size_t rootUsed = FillShortCodes(codes, shortCodes, lengths, markLiterals);
    if (shortCodes == used) return true;
    FillLongCodes(codes + shortCodes, used - shortCodes, lengths, longest, rootUsed);
    return true;
}

int HuffmanDecoder::CountLonger(const std::array<int, MaxLength + 2>& perLength, int length) {
    int longer = 0;
    for (int len = length + 1; len <= MaxLength; ++len) longer += perLength[len];
    return longer;
}

namespace {
// `run` is a power of two, the same for every code of a length: the branches
// here follow the lengths, where a general fill's would not.
inline void FillRun(HuffmanDecoder::Slot* at, std::size_t run, HuffmanDecoder::Slot value) {
    if (run < 4) {
        at[0] = value;
        if (run == 2) at[1] = value;
        return;
    }
    for (std::size_t i = 0; i < run; i += 4) {
        at[i] = value;
        at[i + 1] = value;
        at[i + 2] = value;
        at[i + 3] = value;
    }
}
}  // namespace

std::size_t HuffmanDecoder::FillShortCodes(const std::uint16_t* order, int codes, const std::uint8_t* lengths,
                                           bool markLiterals) {
    const std::size_t rootSize = std::size_t{1} << rootBits_;
    Resize(rootSize);
    Slot* const table = table_.get();
    std::size_t next = 0;
    for (int i = 0; i < codes; ++i) {
        const std::uint16_t sym = order[i];
        const int len = lengths[sym];
        const bool literal = markLiterals && sym < 256;
        codeLengths_[sym] = static_cast<std::uint8_t>(len);
        const Entry e{sym, static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(literal ? LiteralMark | 1 : 0)};
        const std::size_t run = std::size_t{1} << (rootBits_ - len);
        FillRun(table + next, run, Pack(e));
        next += run;
    }
    // What a lone code leaves unused, and the root entries the longer codes
    // will link from.
    std::fill(table + next, table + rootSize, Pack(Entry{}));
    return next;
}

void HuffmanDecoder::FillLongCodes(const std::uint16_t* order, int codes, const std::uint8_t* lengths, int longest,
                                   std::size_t firstPrefix) {
    const std::size_t rootSize = std::size_t{1} << rootBits_;
    const int subBits = longest - rootBits_;
    const std::size_t subSize = std::size_t{1} << subBits;
    std::size_t entries = 0;
    for (int i = 0; i < codes; ++i) entries += std::size_t{1} << (longest - lengths[order[i]]);
    const std::size_t subTables = (entries + subSize - 1) / subSize;
    Resize(rootSize + subTables * subSize);
    Slot* const table = table_.get();
    std::size_t at = rootSize;
    for (int i = 0; i < codes; ++i) {
        const std::uint16_t sym = order[i];
        const int len = lengths[sym];
        if ((at - rootSize) % subSize == 0) {
            table[firstPrefix + (at - rootSize) / subSize] =
                Pack(Entry{static_cast<std::uint16_t>(at), 0, static_cast<std::uint8_t>(subBits)});
        }
        const std::size_t run = std::size_t{1} << (longest - len);
        std::fill_n(table + at, run, Pack(Entry{sym, static_cast<std::uint8_t>(len), 0}));
        at += run;
    }
    std::fill(table + at, table + size_, Pack(Entry{}));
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

void HuffmanDecoder::BuildSingle(std::uint16_t symbol) { Fill(std::size_t{1} << rootBits_, Pack(Entry{symbol, 0, 0})); }

void HuffmanDecoder::Resize(std::size_t size) {
    if (size > capacity_) {
        auto grown = std::unique_ptr<Slot[]>(new Slot[size]);  // not cleared
        std::copy_n(table_.get(), size_, grown.get());
        table_ = std::move(grown);
        capacity_ = size;
    }
    size_ = size;
}

void HuffmanDecoder::Fill(std::size_t size, Slot value) {
    Resize(size);
    std::fill_n(table_.get(), size, value);
}

}  // namespace lha

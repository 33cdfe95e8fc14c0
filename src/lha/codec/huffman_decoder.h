#pragma once
// Table-driven decoding of canonical prefix codes: one lookup of `rootBits`
// bits, and a second one into a sub-table for the rarer longer codes.
//
// The literal/length code of a block may also mark its literals, so that a
// tight loop stores a literal without telling it from a match first, and
// pair them: a root entry whose bits hold two whole short literal codes
// gives both at once. A match length's root entry may likewise be joined
// with the position code and extra bits that follow it, so that a match
// takes one lookup.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "lha/codec/bit_reader.h"

namespace lha {

class HuffmanDecoder {
public:
    static constexpr int MaxLength = 16;
    static constexpr std::uint16_t Invalid = 0xFFFF;  // what a bit pattern outside the code decodes to

    explicit HuffmanDecoder(int rootBits) : rootBits_(rootBits) {}

    // False when the lengths are longer than 16 or over-subscribed, or, with two
    // or more codes, incomplete. A single code of any length is accepted.
    // With `markLiterals`, the root entries of symbols below 256 are marked
    // as one literal each, for View::Literals.
    bool Build(const std::uint8_t* lengths, int count, bool markLiterals = false);
    // Every pattern decodes to `symbol` and consumes no bits.
    void BuildSingle(std::uint16_t symbol);
    // After Build with `markLiterals`, and worth it only over enough symbols
    // as it visits every root entry: root entries whose bits begin with two
    // literal codes give both, and those of a match length (256 + length -
    // 3) whose bits also hold the position code after it and that code's
    // extra bits give the whole match. Only position codes below
    // `positionCodes` are joined; code p stands for the distances from
    // ((2 << p) >> 2) + 1 with p - 1 extra bits (none for 0 and 1).
    void Join(const HuffmanDecoder& positions, std::uint32_t positionCodes);

    // The reader must hold at least 16 bits.
    std::uint16_t Decode(BitReader& in) const {
        const Entry e = Lookup(in.Window());
        in.Skip(e.length);
        return e.value;
    }

    static constexpr std::uint8_t LiteralMark = 0x80;  // with the count of literals in the low bits
    static constexpr std::uint8_t MatchMark = 0x40;    // with the count of extra position bits in the low bits

    struct Entry {
        // A symbol, two literals (the first in the low byte), a sub-table's
        // index, or a joined match's length - 3 (low byte) and position code.
        std::uint16_t value = Invalid;
        std::uint8_t length = 1;  // bits consumed by the whole code
        // 0: a symbol; 1..16: a link to a sub-table of that many bits; or
        // marked literals, or a joined match.
        std::uint8_t kind = 0;
    };

    // An entry as the table holds it, so that the table is filled by whole
    // words: length in the low byte, where a shift by it needs no step to
    // take it out (the loop waits on that shift for its next lookup), then
    // kind, then value in the high half.
    using Slot = std::uint32_t;
    static constexpr Slot Pack(Entry e) { return Slot{e.length} | Slot{e.kind} << 8 | Slot{e.value} << 16; }
    static constexpr Entry Unpack(Slot s) {
        return Entry{static_cast<std::uint16_t>(s >> 16), static_cast<std::uint8_t>(s),
                     static_cast<std::uint8_t>(s >> 8)};
    }

    // The table as a tight loop keeps it in registers: a byte stored through
    // an output pointer may alias any member, but never a local copy. The
    // root width is fixed at compile time so the shifts are constants.
    template <int RootBits>
    class View {
    public:
        // The root entry the next bits lead to: marked literals, or the start
        // of any other code for Finish.
        Entry Root(const BitReader::State& s) const { return Unpack(table_[s.bits >> (64 - RootBits)]); }
        // What a root entry of marked literals or of a joined match gives,
        // worked out the same way for both, so that nothing waits on telling
        // them apart: of a literal entry the distance and length are
        // meaningless, of a match the literals.
        struct Piece {
            std::uint32_t literal;   // all ones for literals, else 0
            std::uint16_t literals;  // one or two, the first in the low byte
            std::uint32_t bytes;     // literals, or the match's length
            std::uint32_t symbols;   // of the block's symbols
            std::uint32_t distance;
        };
        static bool Whole(Entry e) { return e.kind & (LiteralMark | MatchMark); }
        // The entry's bits are taken: its length is 1..31.
        static Piece Take(BitReader::State& s, Entry e) {
            const bool literal = e.kind & LiteralMark;
            const std::uint32_t count = e.kind & 3u;     // of a literal entry
            const std::uint32_t extra = e.kind & 0x1Fu;  // of a match: the entry's bits end with them
            const std::uint32_t code = (e.value >> 8) & 0x1Fu;
            const auto whole = static_cast<std::uint32_t>(s.bits >> (64 - e.length));
            const std::uint32_t distance = ((2u << code) >> 2) + (whole & ((1u << extra) - 1)) + 1;
            Consume(s, e.length);
            // Chosen by masks, as a compiler turns a choice back into a branch.
            const std::uint32_t literalMask = 0u - literal;
            const std::uint32_t bytes = (count & literalMask) | (((e.value & 0xFFu) + 3) & ~literalMask);
            const std::uint32_t symbols = (count & literalMask) | (1u & ~literalMask);
            return Piece{literalMask, e.value, bytes, symbols, distance};
        }
        // The symbol a root entry that is neither marked literals nor a joined match begins.
        std::uint16_t Finish(BitReader::State& s, Entry e) const {
            if (e.kind != 0) e = Unpack(table_[e.value + ((s.bits << RootBits) >> (64 - e.kind))]);
            Consume(s, e.length);
            return e.value;
        }
        std::uint16_t Decode(BitReader::State& s) const { return Finish(s, Root(s)); }

    private:
        friend class HuffmanDecoder;
        explicit View(const Slot* table) : table_(table) {}
        static void Consume(BitReader::State& s, int length) {
            s.bits <<= length;
            s.count -= length;
        }
        const Slot* table_;
    };
    // The decoder must have been made with RootBits.
    template <int RootBits>
    View<RootBits> Fast() const {
        return View<RootBits>(table_.get());
    }

private:
    Entry Lookup(std::uint64_t bits) const {
        Entry e = Unpack(table_[bits >> (64 - rootBits_)]);
        if (e.kind & (LiteralMark | MatchMark)) {
            const auto first = static_cast<std::uint16_t>((e.value & 0xFF) + (e.kind & MatchMark ? 256 : 0));
            return Entry{first, codeLengths_[first], 0};
        }
        if (e.kind != 0) e = Unpack(table_[e.value + ((bits << rootBits_) >> (64 - e.kind))]);
        return e;
    }

    static constexpr std::uint16_t FirstLength = 256;  // the symbol of the shortest match
    static constexpr std::uint16_t Lengths = 254;
    // The runs of root entries from `first` that the code of `e` fills.
    void PairRun(std::uint32_t first, Entry e);
    static int CountLonger(const std::array<int, MaxLength + 2>& perLength, int length);
    // The root entries of the codes no longer than the root, in canonical
    // `order`; gives the first root entry they leave.
    std::size_t FillShortCodes(const std::uint16_t* order, int codes, const std::uint8_t* lengths, bool markLiterals);
    // The sub-tables of the longer codes, linked from root entries from `firstPrefix` on.
    void FillLongCodes(const std::uint16_t* order, int codes, const std::uint8_t* lengths, int longest,
                       std::size_t firstPrefix);
    void JoinRun(std::uint32_t first, Entry e, const HuffmanDecoder& positions, std::uint32_t positionCodes);

    // Sets the table's size keeping its entries, without clearing new ones:
    // Build writes every entry.
    void Resize(std::size_t size);
    void Fill(std::size_t size, Slot value);

    int rootBits_;
    std::unique_ptr<Slot[]> table_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    static constexpr int MaxSymbols = 512;
    std::array<std::uint8_t, MaxSymbols> codeLengths_{};  // of the marked or joined symbols
};

}  // namespace lha

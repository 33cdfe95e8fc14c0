#pragma once
// Table-driven decoding of canonical prefix codes: one lookup of `rootBits`
// bits, and a second one into a sub-table for the rarer longer codes.
#include <cstdint>
#include <vector>

#include "lha/codec/bit_reader.h"

namespace lha {

class HuffmanDecoder {
public:
    static constexpr int kMaxLength = 16;
    static constexpr std::uint16_t kInvalid = 0xFFFF;  // what a bit pattern outside the code decodes to

    explicit HuffmanDecoder(int rootBits) : rootBits_(rootBits) {}

    // False when the lengths are longer than 16 or over-subscribed, or, with two
    // or more codes, incomplete. A single code of any length is accepted.
    bool Build(const std::uint8_t* lengths, int count);
    // Every pattern decodes to `symbol` and consumes no bits.
    void BuildSingle(std::uint16_t symbol);

    // The reader must hold at least 16 bits.
    std::uint16_t Decode(BitReader& in) const {
        const Entry e = Lookup(in.Window());
        in.Skip(e.length);
        return e.value;
    }

private:
    struct Entry;

public:
    // The table as a tight loop keeps it in registers: a byte stored through
    // an output pointer may alias any member, but never a local copy. The
    // root width is fixed at compile time so the shifts are constants.
    template <int RootBits>
    class View {
    public:
        std::uint16_t Decode(BitReader::State& s) const {
            Entry e = table_[s.bits >> (64 - RootBits)];
            if (e.subBits != 0) e = table_[e.value + ((s.bits << RootBits) >> (64 - e.subBits))];
            s.bits <<= e.length;
            s.count -= e.length;
            return e.value;
        }

    private:
        friend class HuffmanDecoder;
        explicit View(const Entry* table) : table_(table) {}
        const Entry* table_;
    };
    // The decoder must have been made with RootBits.
    template <int RootBits>
    View<RootBits> Fast() const {
        return View<RootBits>(table_.data());
    }

private:
    struct Entry {
        std::uint16_t value = kInvalid;  // symbol, or the index of a sub-table
        std::uint8_t length = 1;         // bits consumed by the whole code
        std::uint8_t subBits = 0;        // non-zero: a link to a sub-table of that many bits
    };

    Entry Lookup(std::uint64_t bits) const {
        Entry e = table_[bits >> (64 - rootBits_)];
        if (e.subBits != 0) e = table_[e.value + ((bits << rootBits_) >> (64 - e.subBits))];
        return e;
    }

    int rootBits_;
    std::vector<Entry> table_;
};

}  // namespace lha

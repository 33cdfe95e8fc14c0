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
    std::uint16_t Decode(BitReader::State& s) const {
        const Entry e = Lookup(s.bits);
        s.bits <<= e.length;
        s.count -= e.length;
        return e.value;
    }

private:
    struct Entry;

public:
    // The table as a tight loop keeps it in registers: a byte stored through
    // an output pointer may alias any member, but never a local copy.
    class View {
    public:
        std::uint16_t Decode(BitReader::State& s) const {
            const Entry e = Lookup(table_, shift_, s.bits);
            s.bits <<= e.length;
            s.count -= e.length;
            return e.value;
        }

    private:
        friend class HuffmanDecoder;
        View(const Entry* table, int rootBits) : table_(table), shift_(64 - rootBits) {}
        const Entry* table_;
        int shift_;
    };
    View Fast() const { return View(table_.data(), rootBits_); }

private:
    struct Entry {
        std::uint16_t value = kInvalid;  // symbol, or the index of a sub-table
        std::uint8_t length = 1;         // bits consumed by the whole code
        std::uint8_t subBits = 0;        // non-zero: a link to a sub-table of that many bits
    };

    static Entry Lookup(const Entry* table, int shift, std::uint64_t bits) {
        Entry e = table[bits >> shift];
        if (e.subBits != 0) e = table[e.value + ((bits << (64 - shift)) >> (64 - e.subBits))];
        return e;
    }
    Entry Lookup(std::uint64_t bits) const { return Lookup(table_.data(), 64 - rootBits_, bits); }

    int rootBits_;
    std::vector<Entry> table_;
};

}  // namespace lha

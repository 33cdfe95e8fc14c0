#pragma once
// MSB-first bit input over a member's packed bytes, with a 64-bit buffer.
// Past the packed size it supplies zero bits, as readers that look ahead
// must; Overrun() tells whether any of those were actually consumed.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "lha/codec/codec.h"

namespace lha {

class BitReader {
public:
    // The buffered bits, for a tight loop to keep in registers (Save, work
    // with Fill and Take, Restore) while FastAhead() holds.
    struct State {
        std::uint64_t bits;  // the next bits, first one highest
        int count;
        const std::uint8_t* next;
    };

    BitReader(ByteSource& in, std::uint64_t packedSize);

    State Save() const { return State{bits_, count_, next_}; }
    void Restore(const State& s) {
        bits_ = s.bits;
        count_ = s.count;
        next_ = s.next;
    }
    // Whether Fill may be used on `s`.
    bool FastAhead(const State& s) const { return end_ - s.next >= 8; }
    std::ptrdiff_t BytesAhead(const State& s) const { return end_ - s.next; }
    // Afterwards at least 56 bits are buffered.
    static void Fill(State& s) {
        s.bits |= LoadBigEndian64(s.next) >> s.count;
        s.next += (63 - s.count) >> 3;
        s.count |= 56;
    }
    // Fill with the next eight bytes loaded beforehand, and those after
    // loaded for the next time: the load then waits for no bits just taken.
    // `ahead` starts as Ahead(s), and the buffer must hold 16 bytes from next.
    static std::uint64_t Ahead(const State& s) { return LoadBigEndian64(s.next); }
    static void Fill(State& s, std::uint64_t& ahead) {
        s.bits |= ahead >> s.count;
        s.next += (63 - s.count) >> 3;
        s.count |= 56;
        ahead = LoadBigEndian64(s.next);
    }
    // n is 1..32 and no more than the bits buffered.
    static std::uint32_t Take(State& s, int n) {
        const std::uint32_t value = static_cast<std::uint32_t>(s.bits >> (64 - n));
        s.bits <<= n;
        s.count -= n;
        return value;
    }

    // n is 0..32 and no more than the bits buffered; no branch on n.
    static std::uint32_t TakeUpTo(State& s, int n) {
        const std::uint32_t value = static_cast<std::uint32_t>((s.bits >> (63 - n)) >> 1);
        s.bits <<= n;
        s.count -= n;
        return value;
    }

    // Afterwards at least 56 bits are buffered.
    void Refill() {
        if (end_ - next_ >= 8) {
            State s = Save();
            Fill(s);
            Restore(s);
        } else {
            RefillSlowly();
        }
    }
    // n is 1..32 and no more than the bits buffered.
    std::uint32_t Peek(int n) const { return static_cast<std::uint32_t>(bits_ >> (64 - n)); }
    std::uint64_t Window() const { return bits_; }
    void Skip(int n) {
        bits_ <<= n;
        count_ -= n;
    }
    // n is 0..32; refills as needed.
    std::uint32_t Read(int n) {
        if (n == 0) return 0;
        if (count_ < n) Refill();
        std::uint32_t value = Peek(n);
        Skip(n);
        return value;
    }
    bool Overrun() const { return padBits_ > static_cast<std::uint64_t>(count_); }

private:
    // One load and a swap: at -O2 a compiler leaves a loop of bytes as it is.
    static std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        return v;
    }
    void RefillSlowly();
    bool FetchBlock();

    ByteSource& in_;
    std::uint64_t unread_;  // packed bytes not yet fetched from the source
    std::unique_ptr<std::uint8_t[]> buffer_;
    const std::uint8_t* next_;
    const std::uint8_t* end_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::uint64_t padBits_ = 0;
};

}  // namespace lha

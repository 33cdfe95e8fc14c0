/*
 * Turns bytes into -lh1-, -lzs- and -lz5- streams, and builds streams made only of ring copies.
 * Each encoder walks its input once, asks LongestMatch for the best earlier repeat, and writes a
 * literal when the length comes back as 0 or a match otherwise. BitOut packs single bits for -lh1-
 * and -lzs-, while Lz5Writer gathers groups of eight items behind a flag byte. Both writers hold
 * back an unfinished byte or group, so Finish has to be the last call on them.
 */
#include "legacy_encoders.h"

#include <array>

#include "lha/codec/adaptive_tree.h"

namespace codec_test {
namespace {

class BitOut {
public:
    // The highest of the n bits goes out first: Put(5, 3) appends 1, 0, 1. acc_ needs no reset,
    // since eight shifts push every old bit out of it.
    void Put(std::uint64_t value, int n) {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((value >> i) & 1));
            if (++count_ == 8) {
                bytes.push_back(acc_);
                count_ = 0;
            }
        }
    }
    // Zero bits fill the last byte: after 11 bits, five more are added. On a byte boundary nothing
    // is.
    Bytes Finish() {
        if (count_ > 0) Put(0, 8 - count_);
        return bytes;
    }
    Bytes bytes;

private:
    std::uint8_t acc_ = 0;
    int count_ = 0;
};

// The longest earlier match at `pos` within `window`, not before the data.
void LongestMatch(const Bytes& data, std::size_t pos, std::size_t window, std::size_t minLength, std::size_t maxLength,
                  std::size_t& length, std::size_t& distance) {
    length = 0;
    distance = 0;
    const std::size_t limit = std::min(maxLength, data.size() - pos);
    for (std::size_t d = 1; d <= window && d <= pos; ++d) {
        // n may grow past d, so a match can overlap the bytes it produces: in "aaaa" at position
        // 1, distance 1 gives length 3.
        std::size_t n = 0;
        while (n < limit && data[pos + n] == data[pos + n - d]) ++n;
        // Only a strictly longer match replaces the last one, so the nearest distance wins a tie.
        if (n > length) length = n, distance = d;
        if (n == limit) break;
    }
    // distance keeps its old value here; callers must test length first.
    if (length < minLength) length = 0;
}

// Canonical codes of the six-bit upper distance parts of -lh1-.
void UpperCode(std::uint32_t upper, std::uint32_t& code, int& length) {
    // Indexed by code length; the counts add up to 64, one code for each six-bit value. For upper
    // = 2, lengths 1 to 3 pass by with next = 2 and first = 1, and length 4 gives code 2 + (2 - 1)
    // = 3, written 0011.
    constexpr int countOfLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};
    std::uint32_t next = 0;
    std::uint32_t first = 0;
    for (int len = 1; len <= 8; ++len) {
        if (upper < first + countOfLength[len]) {
            code = next + (upper - first);
            length = len;
            return;
        }
        next = (next + countOfLength[len]) << 1;
        first += countOfLength[len];
    }
}

}  // namespace

Bytes EncodeLh1(const Bytes& data) {
    lha::AdaptiveTree tree;
    BitOut out;
    // The code is taken before Update, because a decoder can adapt its tree only after it has read
    // the symbol.
    auto symbol = [&](int s) {
        std::uint64_t bits;
        int length;
        tree.Code(s, bits, length);
        out.Put(bits, length);
        tree.Update(s);
    };
    for (std::size_t pos = 0; pos < data.size();) {
        std::size_t length, distance;
        LongestMatch(data, pos, 4096, 3, 60, length, distance);
        if (length == 0) {
            symbol(data[pos++]);
            continue;
        }
        // Lengths 3 to 60 become symbols 256 to 313, just above the literals.
        symbol(static_cast<int>(253 + length));
        // Distances 1 to 4096 are stored as 0 to 4095, which fills exactly six coded upper bits
        // and six plain ones.
        const std::uint32_t q = static_cast<std::uint32_t>(distance - 1);
        std::uint32_t code = 0;
        int codeLength = 0;
        UpperCode(q >> 6, code, codeLength);
        out.Put(code, codeLength);
        out.Put(q & 63, 6);
        pos += length;
    }
    return out.Finish();
}

Bytes EncodeLzs(const Bytes& data) {
    BitOut out;
    for (std::size_t pos = 0; pos < data.size();) {
        std::size_t length, distance;
        LongestMatch(data, pos, 2047, 2, 17, length, distance);
        if (length == 0) {
            out.Put(1, 1);
            out.Put(data[pos++], 8);
            continue;
        }
        // Ring position of the next byte, starting at 2031. At pos 20 it is 3, and a match at
        // distance 5 is written as offset 2046.
        const std::uint32_t write = static_cast<std::uint32_t>((2048 - 17 + pos) % 2048);
        out.Put(0, 1);
        out.Put((write + 2048 - distance) % 2048, 11);
        out.Put(length - 2, 4);
        pos += length;
    }
    return out.Finish();
}

namespace {

// Items of -lz5-: a flag byte, then eight literals or two-byte matches.
class Lz5Writer {
public:
    void Literal(std::uint8_t b) {
        Flag(true);
        items_.push_back(b);
    }
    void Copy(std::uint32_t offset, std::uint32_t length) {
        Flag(false);
        items_.push_back(static_cast<std::uint8_t>(offset & 0xFF));
        // Offset bits 8 to 11 share a byte with the length: Copy(0xFEE, 18) gives 0xEE, 0xFF.
        items_.push_back(static_cast<std::uint8_t>(((offset >> 4) & 0xF0) | (length - 3)));
    }
    Bytes Finish() {
        Close();
        return bytes_;
    }

private:
    void Flag(bool literal) {
        if (count_ == 8) Close();
        // A set bit marks a literal; the first item of a group has the lowest bit.
        if (literal) flags_ |= 1 << count_;
        ++count_;
    }
    void Close() {
        // Without this, empty input would still produce a flag byte.
        if (count_ == 0) return;
        bytes_.push_back(flags_);
        bytes_.insert(bytes_.end(), items_.begin(), items_.end());
        items_.clear();
        flags_ = 0;
        count_ = 0;
    }
    Bytes bytes_;
    Bytes items_;
    std::uint8_t flags_ = 0;
    int count_ = 0;
};

}  // namespace

Bytes EncodeLz5(const Bytes& data) {
    Lz5Writer out;
    for (std::size_t pos = 0; pos < data.size();) {
        std::size_t length, distance;
        LongestMatch(data, pos, 4095, 3, 18, length, distance);
        if (length == 0) {
            out.Literal(data[pos++]);
            continue;
        }
        const std::uint32_t write = static_cast<std::uint32_t>((4096 - 18 + pos) % 4096);
        out.Copy((write + 4096 - static_cast<std::uint32_t>(distance)) % 4096, static_cast<std::uint32_t>(length));
        pos += length;
    }
    return out.Finish();
}

// Lengths must be 3 to 18 and offsets below 4096 to fit their fields.
Bytes Lz5RingCopies(const std::vector<std::uint32_t>& offsets, std::uint32_t length) {
    Lz5Writer out;
    for (std::uint32_t offset : offsets) out.Copy(offset, length);
    return out.Finish();
}

// Here the fields hold lengths 2 to 17 and offsets below 2048.
Bytes LzsRingCopies(const std::vector<std::uint32_t>& offsets, std::uint32_t length) {
    BitOut out;
    for (std::uint32_t offset : offsets) {
        out.Put(0, 1);
        out.Put(offset, 11);
        out.Put(length - 2, 4);
    }
    return out.Finish();
}

}  // namespace codec_test

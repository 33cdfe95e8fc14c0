#pragma once
// Hash chains over 3- or 4-byte prefixes, for matches within the window.
#include <cstdint>
#include <cstring>
#include <vector>

namespace lha {

struct Match {
    std::uint32_t length = 0;
    std::uint32_t distance = 0;
};

class MatchFinder {
public:
    // Matches shorter than `hashed` (3 or 4) are not found.
    MatchFinder(std::uint32_t window, int hashed);

    // Makes the bytes at `pos` findable; needs pos + 4 <= end of data plus slack.
    void Insert(const std::uint8_t* data, std::uint32_t pos) {
        const std::uint32_t h = Hash(data + pos);
        prev_[pos & mask_] = head_[h];
        head_[h] = static_cast<std::int32_t>(pos);
    }

    // The longest match at `pos` of at most `limit` bytes and distance at
    // most window - 1, as other encoders keep to; nearest first
    // among equals, looking at no more than `probes` earlier positions (and
    // only a few more once a long match is found).
    Match Longest(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes,
                  std::uint32_t enough) const;

    // Distance classes: the bit length of distance - 1, as the position
    // codes group them; the distances of one class cost the same to send.
    static constexpr int kMaxClasses = 18;
    static int DistanceClass(std::uint32_t distance) { return distance == 1 ? 0 : 32 - __builtin_clz(distance - 1); }

    // The longest match of each class (the nearest among equals), distance
    // up to the whole window but within 16 bits, nearest class first;
    // returns how many.
    static constexpr std::uint32_t kMaxDistance = 65535;
    int LongestPerClass(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes, Match* out) const;

    // Positions moved down by `shift`, a multiple of the window.
    void Rebase(std::uint32_t shift);

private:
    template <typename Found>
    void Walk(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int& probes, Found found) const;

    static constexpr int kHashBits = 16;
    static constexpr std::int32_t kNone = INT32_MIN / 2;

    std::uint32_t Hash(const std::uint8_t* p) const {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return ((v & hashMask_) * 2654435761u) >> (32 - kHashBits);
    }

    std::uint32_t window_;
    std::uint32_t mask_;
    std::uint32_t hashMask_;  // the prefix bytes hashed, of a little-endian word
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> prev_;
};

// How many bytes at a and b agree, up to `limit`; both may be read up to 8 bytes past it.
inline std::uint32_t CommonLength(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t limit) {
    std::uint32_t n = 0;
    while (n < limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) {
            n += static_cast<std::uint32_t>(__builtin_ctzll(x ^ y)) >> 3;
            return n < limit ? n : limit;
        }
        n += 8;
    }
    return limit;
}

}  // namespace lha

#pragma once
// Hash chains over 3- or 4-byte prefixes, for matches within the window.
#include <cstdint>
#include <cstring>
#include <vector>

namespace lha {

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

struct Match {
    std::uint32_t length = 0;
    std::uint32_t distance = 0;
};

class MatchFinder {
public:
    // Matches shorter than `hashed` (3 or 4) are not found. With
    // `nearest3`, beside the chains of 4-byte prefixes the last position of
    // each 3-byte prefix is kept: EachLonger then finds the nearest
    // three-byte match too, the only kind that is worth sending.
    // `hashBits` (12..16) sizes the hash tables: small inputs need small ones.
    MatchFinder(std::uint32_t window, int hashed, bool nearest3 = false, int hashBits = 16);
    ~MatchFinder();
    MatchFinder(const MatchFinder&) = delete;
    MatchFinder& operator=(const MatchFinder&) = delete;

    // Makes the bytes at `pos` findable; needs pos + 4 <= end of data plus slack.
    void Insert(const std::uint8_t* data, std::uint32_t pos) {
        if (!nearest3_.empty()) nearest3_[Hash3(data + pos)] = static_cast<std::int32_t>(pos);
        const std::uint32_t h = Hash(data + pos);
        prev_[pos & mask_] = head_[h];
        head_[h] = static_cast<std::int32_t>(pos);
    }

    // Makes every position in [from, to) findable, as Insert does.
    void InsertRange(const std::uint8_t* data, std::uint32_t from, std::uint32_t to) {
        // Locals: the stores to the tables would otherwise make every
        // field be read again for each position.
        std::int32_t* const head = head_.data();
        std::int32_t* const prev = prev_.data();
        std::int32_t* const near = nearest3_.empty() ? nullptr : nearest3_.data();
        const std::uint32_t mask = mask_;
        const std::uint32_t hashMask = hashMask_;
        const int shift = hashShift_;
        const int shift3 = hash3Shift_;
        for (std::uint32_t pos = from; pos < to; ++pos) {
            std::uint32_t v;
            std::memcpy(&v, data + pos, 4);
            if (near != nullptr) near[((v & 0x00FFFFFFu) * HashFactor) >> shift3] = static_cast<std::int32_t>(pos);
            const std::uint32_t h = ((v & hashMask) * HashFactor) >> shift;
            prev[pos & mask] = head[h];
            head[h] = static_cast<std::int32_t>(pos);
        }
    }

    // Distance classes are the position codes: the distances of one class
    // cost the same to send.
    static constexpr int MaxClasses = 18;

    // The longest match of each class (the nearest among equals), distance
    // up to the whole window but within 16 bits, nearest class first;
    // returns how many.
    static constexpr std::uint32_t MaxDistance = 65535;
    int LongestPerClass(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes, Match* out) const;

    // Calls `consider(length, distance, probes)` for each match at `pos`
    // longer than `floor` and than every nearer one (the nearer ones cost
    // no more to send), within window - 1, looking at no more than `probes`
    // earlier positions; stops when it returns false. Where the chains find
    // nothing and `floor` is 2, the nearest three-byte match follows. With
    // `insert`, `pos` is made findable afterwards, its hashes computed once
    // for both.
    template <bool insert, typename Consider>
    void EachLonger(const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit, int probes, std::uint32_t floor,
                    Consider consider) {
        const std::uint8_t* here = data + pos;
        const std::uint32_t h = Hash(here);
        // The next position is nearly always searched next: its heads are
        // on their way while this one's chain is walked.
        __builtin_prefetch(&head_[Hash(here + 1)]);
        if (!nearest3_.empty()) __builtin_prefetch(&nearest3_[Hash3(here + 1)]);
        if (limit > floor) {
            const std::uint32_t longest = WalkLonger(data, pos, h, limit, probes, consider, floor);
            // A three-byte match is worth sending only where nothing longer is found.
            if (longest == 2 && !nearest3_.empty()) {
                const std::uint32_t h3 = Hash3(here);
                ConsiderNearest3(data, pos, h3, limit, probes, consider);
                if constexpr (insert) {
                    nearest3_[h3] = static_cast<std::int32_t>(pos);
                    InsertHashed(pos, h);
                }
                return;
            }
        }
        if constexpr (insert) {
            if (!nearest3_.empty()) nearest3_[Hash3(here)] = static_cast<std::int32_t>(pos);
            InsertHashed(pos, h);
        }
    }

    // Positions moved down by `shift`, a multiple of the window.
    void Rebase(std::uint32_t shift);

private:
    void InsertHashed(std::uint32_t pos, std::uint32_t h) {
        prev_[pos & mask_] = head_[h];
        head_[h] = static_cast<std::int32_t>(pos);
    }

    // EachLonger's chain walk; returns the longest length it found, `floor` for none.
    template <typename Consider>
    std::uint32_t WalkLonger(const std::uint8_t* data, std::uint32_t pos, std::uint32_t h, std::uint32_t limit,
                             int& probes, Consider& consider, std::uint32_t floor) const {
        const std::uint8_t* here = data + pos;
        const std::int64_t oldest = static_cast<std::int64_t>(pos) - (window_ - 1);
        std::uint32_t longest = floor;
        for (std::int32_t cand = head_[h]; cand >= oldest && probes-- > 0; cand = prev_[cand & mask_]) {
            const std::uint8_t* there = data + cand;
            if (there[longest] != here[longest] || there[0] != here[0] || there[1] != here[1]) continue;
            const std::uint32_t length = CommonLength(here, there, limit);
            if (length <= longest) continue;
            longest = length;
            if (!consider(length, pos - static_cast<std::uint32_t>(cand), probes) || length >= limit) break;
        }
        return longest;
    }

    template <typename Consider>
    void ConsiderNearest3(const std::uint8_t* data, std::uint32_t pos, std::uint32_t h3, std::uint32_t limit,
                          int& probes, Consider& consider) const {
        const std::uint8_t* here = data + pos;
        const std::int32_t cand = nearest3_[h3];
        const std::uint8_t* there = data + cand;
        const std::int64_t oldest = static_cast<std::int64_t>(pos) - (window_ - 1);
        if (cand >= oldest && there[0] == here[0] && there[1] == here[1] && there[2] == here[2])
            consider(CommonLength(here, there, limit), pos - static_cast<std::uint32_t>(cand), probes);
    }

    static constexpr std::int32_t None = INT32_MIN / 2;
    static constexpr std::uint32_t HashFactor = 2654435761u;

    std::uint32_t Hash(const std::uint8_t* p) const {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return ((v & hashMask_) * HashFactor) >> hashShift_;
    }

    std::uint32_t Hash3(const std::uint8_t* p) const {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return ((v & 0x00FFFFFFu) * HashFactor) >> hash3Shift_;
    }

    int hashShift_;
    int hash3Shift_;
    std::uint32_t window_;
    std::uint32_t mask_;
    std::uint32_t hashMask_;  // the prefix bytes hashed, of a little-endian word
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> prev_;
    std::vector<std::int32_t> nearest3_;
};

}  // namespace lha

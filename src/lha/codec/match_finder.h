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
    // Every position stays below `positions`: the tables hold no more than
    // those, in 16-bit entries where they fit, so that a small file's
    // tables are a fraction of the method's.
    MatchFinder(std::uint32_t window, int hashed, bool nearest3 = false, int hashBits = 16,
                std::uint32_t positions = UINT32_MAX);
    ~MatchFinder();
    MatchFinder(const MatchFinder&) = delete;
    MatchFinder& operator=(const MatchFinder&) = delete;

    // Makes the bytes at `pos` findable; needs pos + 4 <= end of data plus slack.
    void Insert(const std::uint8_t* data, std::uint32_t pos) {
        if (narrow_) return narrowTables_.Insert(*this, data, pos);
        wideTables_.Insert(*this, data, pos);
    }

    // Makes every position in [from, to) findable, as Insert does.
    void InsertRange(const std::uint8_t* data, std::uint32_t from, std::uint32_t to) {
        if (narrow_) return narrowTables_.InsertRange(*this, data, from, to);
        wideTables_.InsertRange(*this, data, from, to);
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
        if (narrow_) return narrowTables_.template EachLonger<insert>(*this, data, pos, limit, probes, floor, consider);
        wideTables_.template EachLonger<insert>(*this, data, pos, limit, probes, floor, consider);
    }

private:
    // How a table holds a position: 32-bit entries as it is, 16-bit ones
    // one more (Offset), so that 0 is none. The walks count in held
    // positions, from data - Offset, and index the chains by them too.
    template <typename Entry>
    struct Slot;

    // The hash heads, the chains through the window and the nearest of
    // each 3-byte prefix, in entries of one width.
    template <typename Entry>
    struct Tables {
        std::vector<Entry> head, prev, nearest3;

        void Insert(const MatchFinder& f, const std::uint8_t* data, std::uint32_t pos) {
            if (!nearest3.empty()) nearest3[f.Hash3(data + pos)] = Slot<Entry>::Of(pos);
            InsertHashed(f, pos, f.Hash(data + pos));
        }

        void InsertHashed(const MatchFinder& f, std::uint32_t pos, std::uint32_t h) {
            const Entry held = Slot<Entry>::Of(pos);
            prev[held & f.mask_] = head[h];
            head[h] = held;
        }

        void InsertRange(const MatchFinder& f, const std::uint8_t* data, std::uint32_t from, std::uint32_t to) {
            // Locals: the stores to the tables would otherwise make every
            // field be read again for each position.
            Entry* const heads = head.data();
            Entry* const chains = prev.data();
            Entry* const near = nearest3.empty() ? nullptr : nearest3.data();
            const std::uint32_t mask = f.mask_;
            const std::uint32_t hashMask = f.hashMask_;
            const int shift = f.hashShift_;
            const int shift3 = f.hash3Shift_;
            for (std::uint32_t pos = from; pos < to; ++pos) {
                std::uint32_t v;
                std::memcpy(&v, data + pos, 4);
                const Entry held = Slot<Entry>::Of(pos);
                if (near != nullptr) near[((v & 0x00FFFFFFu) * HashFactor) >> shift3] = held;
                const std::uint32_t h = ((v & hashMask) * HashFactor) >> shift;
                chains[held & mask] = heads[h];
                heads[h] = held;
            }
        }

        template <bool insert, typename Consider>
        void EachLonger(const MatchFinder& f, const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit,
                        int probes, std::uint32_t floor, Consider& consider) {
            const std::uint8_t* here = data + pos;
            const std::uint32_t h = f.Hash(here);
            // The next position is nearly always searched next: its heads are
            // on their way while this one's chain is walked.
            __builtin_prefetch(&head[f.Hash(here + 1)]);
            if (!nearest3.empty()) __builtin_prefetch(&nearest3[f.Hash3(here + 1)]);
            if (limit > floor) {
                const std::uint32_t longest = WalkLonger(f, data, pos, h, limit, probes, consider, floor);
                // A three-byte match is worth sending only where nothing longer is found.
                if (longest == 2 && !nearest3.empty()) {
                    const std::uint32_t h3 = f.Hash3(here);
                    ConsiderNearest3(f, data, pos, h3, limit, probes, consider);
                    if constexpr (insert) {
                        nearest3[h3] = Slot<Entry>::Of(pos);
                        InsertHashed(f, pos, h);
                    }
                    return;
                }
            }
            if constexpr (insert) {
                if (!nearest3.empty()) nearest3[f.Hash3(here)] = Slot<Entry>::Of(pos);
                InsertHashed(f, pos, h);
            }
        }

        // EachLonger's chain walk; returns the longest length it found, `floor` for none.
        template <typename Consider>
        std::uint32_t WalkLonger(const MatchFinder& f, const std::uint8_t* data, std::uint32_t pos, std::uint32_t h,
                                 std::uint32_t limit, int& probes, Consider& consider, std::uint32_t floor) const {
            const std::uint8_t* here = data + pos;
            const std::uint8_t* base = data - Slot<Entry>::Offset;
            const std::uint32_t held = pos + Slot<Entry>::Offset;
            const std::int64_t oldest = Slot<Entry>::Oldest(pos, f.window_ - 1);
            std::uint32_t longest = floor;
            for (std::int32_t cand = head[h]; cand >= oldest && probes-- > 0; cand = prev[cand & f.mask_]) {
                const std::uint8_t* there = base + cand;
                if (there[longest] != here[longest] || there[0] != here[0] || there[1] != here[1]) continue;
                const std::uint32_t length = CommonLength(here, there, limit);
                if (length <= longest) continue;
                longest = length;
                if (!consider(length, held - static_cast<std::uint32_t>(cand), probes) || length >= limit) break;
            }
            return longest;
        }

        template <typename Consider>
        void ConsiderNearest3(const MatchFinder& f, const std::uint8_t* data, std::uint32_t pos, std::uint32_t h3,
                              std::uint32_t limit, int& probes, Consider& consider) const {
            const std::uint8_t* here = data + pos;
            const std::int32_t cand = nearest3[h3];
            if (cand < Slot<Entry>::Oldest(pos, f.window_ - 1)) return;
            const std::uint8_t* there = data - Slot<Entry>::Offset + cand;
            if (there[0] == here[0] && there[1] == here[1] && there[2] == here[2])
                consider(CommonLength(here, there, limit), pos + Slot<Entry>::Offset - static_cast<std::uint32_t>(cand),
                         probes);
        }

        int LongestPerClass(const MatchFinder& f, const std::uint8_t* data, std::uint32_t pos, std::uint32_t limit,
                            int probes, Match* out) const;
    };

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
    std::uint32_t mask_;      // of the chains' index: the window, or less where the positions are fewer
    std::uint32_t hashMask_;  // the prefix bytes hashed, of a little-endian word
    bool narrow_;
    Tables<std::int32_t> wideTables_;
    Tables<std::uint16_t> narrowTables_;
};

// Each also gives the oldest held position within `reach` before `pos`,
// which none is always older than.
template <>
struct MatchFinder::Slot<std::int32_t> {
    static constexpr std::int32_t None = INT32_MIN / 2;
    static constexpr std::uint32_t Offset = 0;
    static std::int32_t Of(std::uint32_t pos) { return static_cast<std::int32_t>(pos); }
    static std::int64_t Oldest(std::uint32_t pos, std::uint32_t reach) { return std::int64_t{pos} - reach; }
};

template <>
struct MatchFinder::Slot<std::uint16_t> {
    static constexpr std::uint16_t None = 0;
    static constexpr std::uint32_t Offset = 1;
    static std::uint16_t Of(std::uint32_t pos) { return static_cast<std::uint16_t>(pos + 1); }
    static std::int64_t Oldest(std::uint32_t pos, std::uint32_t reach) { return pos > reach ? pos - reach + 1 : 1; }
};

}  // namespace lha

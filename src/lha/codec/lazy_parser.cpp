// Fast parsing by hash chains and lazy matching, with every choice priced
// in bits under the code lengths of the block before: among the matches at
// a position the one that saves most is taken (a short near match often
// beats a longer far one), a three-byte match only where it pays, and a
// match is put off by one byte only when the literal and the match after
// it save more.
#include <algorithm>
#include <cmath>
#include <vector>

#include "lha/codec/encoder_core.h"
#include "lha/codec/parse_costs.h"

namespace lha {
namespace {

using namespace static_huffman;

// Candidates looked at for a match. A window beyond 8 KiB holds more of
// them worth a look: twice as many there make text 0.2 % smaller at -lh6-
// and -lh7- for about 15 % more time; a window of 8 KiB keeps the default
// method's speed.
constexpr int Probes = 64;
constexpr int WideWindowProbes = 128;
constexpr std::uint32_t WideWindow = 1u << 14;
// The search one byte ahead of a match seldom finds a better one far down
// the chain: it looks half as far.
constexpr int LazyProbes = 32;
constexpr int WideWindowLazyProbes = 64;
constexpr std::uint32_t LazyEnough = 64;  // a match this long is taken without looking further
constexpr std::uint32_t GoodLength = 32;  // once found, only a few more candidates are looked at
constexpr int ProbesAfterGood = 16;
constexpr std::uint32_t PricedBytes = 16;  // literals priced one by one for a match's saving
// Tokens are collected this many at a time and cut into blocks of at least
// LeafTokens where separate codes pay for their tables: machine code
// changes its statistics often, text seldom.
constexpr std::size_t BlockTokens = 32768;
constexpr std::size_t LeafTokens = 2048;
// A match is put off for the next one only when that saves a bit more: the
// prices are those of the block before, not of this one.
constexpr int LazyBias = 16;
// Once 64 searches in a row find nothing, as in packed data, only every
// second position is searched, after 128 every third, and so on up to
// every MaxStep-th: the rest are inserted without a search.
constexpr int SkipShift = 6;
constexpr std::uint32_t MaxStep = 16;

// Bit prices of the symbols, kept in whole sixteenths of a bit.
class Prices {
public:
    Prices() {
        for (int s = 0; s < NC; ++s) c_[s] = s < 256 ? 8 * Unit + Unit / 2 : (4 + (s - 253) / 16) * Unit;
        for (int p = 0; p < 18; ++p) p_[p] = (3 + (p > 1 ? p - 1 : 0)) * Unit;
    }
    void From(const Costs& costs) {
        for (int s = 0; s < NC; ++s) c_[s] = static_cast<int>(costs.c[s] * Unit);
        for (int p = 0; p < 18; ++p) p_[p] = static_cast<int>(costs.p[p] * Unit);
    }
    int Literal(std::uint8_t byte) const { return c_[byte]; }
    int Match(std::uint32_t length, std::uint32_t distance) const {
        return c_[253 + length] + p_[PositionCode(distance)];
    }

    static constexpr int Unit = 16;

private:
    int c_[NC];
    int p_[18];
};

// Running sums of the literals' prices over a stretch of the input, so
// that the literals a match replaces are priced by one subtraction. The
// sums are kept modulo 2^16: a difference over PricedBytes is far below it.
class LiteralSums {
public:
    // Forgets the sums: the prices or the positions changed.
    void Clear() {
        from_ = UINT32_MAX;  // no position is within reach of it
        reach_ = 0;
    }

    // Makes the sums from `p` to `p` + PricedBytes at hand, input end permitting.
    void Cover(const std::uint8_t* data, std::uint32_t p, std::uint32_t end, const Prices& prices) {
        if (p - from_ <= reach_) return;
        from_ = p;
        const std::uint32_t to = end - p < Stretch ? end : p + Stretch;
        // The sums may start anywhere below `to` but PricedBytes before it
        // where the input goes on.
        reach_ = to == end ? to - p : to - p - PricedBytes;
        std::uint16_t sum = 0;
        sums_[0] = 0;
        std::uint16_t* out = sums_ + 1;
        for (const std::uint8_t* in = data + p; in != data + to; ++in) {
            sum = static_cast<std::uint16_t>(sum + prices.Literal(*in));
            *out++ = sum;
        }
    }

    // What the `n` literals from `p` cost; Cover(p) first.
    int At(std::uint32_t p, std::uint32_t n) const {
        return static_cast<std::uint16_t>(sums_[p - from_ + n] - sums_[p - from_]);
    }

private:
    static constexpr std::uint32_t Stretch = 4096;
    std::uint32_t from_ = UINT32_MAX;
    std::uint32_t reach_ = 0;  // how far past from_ a position may be for its sums to be at hand
    std::uint16_t sums_[Stretch + 1];
};

struct Choice {
    Match match;
    int saving = 0;  // bits saved over literals; a match is taken only when positive
};

class LazyParser {
public:
    explicit LazyParser(EncoderCore& core)
        : core_(core),
          probes_(core.params.window >= WideWindow ? WideWindowProbes : Probes),
          lazyProbes_(core.params.window >= WideWindow ? WideWindowLazyProbes : LazyProbes) {}

    void Run() {
        while (core_.Advance() && !core_.output.Exceeded()) {
            // No more tokens than bytes: a small input takes its room at
            // once rather than through a dozen doublings.
            if (tokens_.capacity() == 0)
                tokens_.reserve(std::min<std::size_t>(BlockTokens, core_.input.end() - core_.pos));
            ParseRound(core_.Stop());
        }
        Flush();
    }

private:
    Choice FindAt(std::uint32_t p, int probes, std::uint32_t floor = 2) {
        literals_.Cover(core_.input.data(), p, core_.input.end(), prices_);
        Choice best;
        // Past PricedBytes the literals' prices hardly matter: a long match
        // wins whatever they are.
        core_.SearchAt(p, probes, floor, [&](std::uint32_t length, std::uint32_t distance, int& left) {
            const std::uint32_t priced = length < PricedBytes ? length : PricedBytes;
            const int rest = static_cast<int>(length - priced) * 8 * Prices::Unit;
            const int saving = literals_.At(p, priced) + rest - prices_.Match(length, distance);
            if (saving > best.saving) best = Choice{Match{length, distance}, saving};
            if (length >= GoodLength && left > ProbesAfterGood) left = ProbesAfterGood;
            return true;
        });
        return best;
    }

    void ParseRound(std::uint32_t stop) {
        literals_.Clear();
        std::uint32_t& pos = core_.pos;
        const std::uint8_t* data = core_.input.data();
        std::uint32_t misses = 0;  // searches in a row that found nothing worth sending
        while (pos < stop && !full_) {
            Choice here = FindAt(pos, probes_);
            if (here.saving <= 0) {
                const std::uint32_t step = std::min({1 + (++misses >> SkipShift), MaxStep, stop - pos});
                for (std::uint32_t k = 0; k < step; ++k) Emit(Token::Literal(data[pos++]));
                continue;
            }
            while (here.match.length < LazyEnough && pos + 1 < stop) {
                // One byte on, a shorter match seldom saves more: only those at
                // least as long are looked at.
                const Choice next = FindAt(pos + 1, lazyProbes_, here.match.length - 1);
                if (next.saving <= here.saving + LazyBias) break;
                Emit(Token::Literal(data[pos++]));
                here = next;
            }
            if (misses >> SkipShift != 0) ReachBack(here.match);
            misses = 0;
            Emit(Token::Match(here.match.length, here.match.distance));
            pos += here.match.length;
        }
        core_.InsertUpTo(pos);
    }

    // A match found after positions were passed over may begin before
    // the position searched: the literals just sent that agree with the
    // bytes before its source join it.
    void ReachBack(Match& match) {
        std::uint32_t& pos = core_.pos;
        const std::uint8_t* data = core_.input.data();
        const std::uint32_t d = match.distance;
        while (match.length < static_cast<std::uint32_t>(MaxMatch) && !tokens_.empty() && tokens_.back().length == 0 &&
               pos > d && data[pos - 1] == data[pos - 1 - d]) {
            tokens_.pop_back();
            --pos;
            ++match.length;
        }
    }

    void Emit(const Token& t) {
        tokens_.push_back(t);
        if (tokens_.size() == BlockTokens) Flush();
    }

    void Flush() {
        if (!tokens_.empty() && !full_) WriteSplit(0, tokens_.size());
        tokens_.clear();
        full_ = core_.output.Exceeded();
    }

    // Writes tokens [begin, end) as one block, or as two halves each split
    // the same way where separate codes pay for their tables.
    void WriteSplit(std::size_t begin, std::size_t end) {
        SymbolCounts whole;
        blocks_.clear();
        planned_.clear();
        Plan(begin, end, whole);
        WritePlanned();
    }

    // The cheapest bits for [begin, end) and the split it takes, kept in
    // blocks_; the counts of each range kept whole go to planned_.
    std::uint64_t Plan(std::size_t begin, std::size_t end, SymbolCounts& counts) {
        if (end - begin <= LeafTokens) {
            for (std::size_t i = begin; i < end; ++i) counts.Add(tokens_[i]);
            KeepWhole(begin, end, counts);
            return EstimatedBits(counts);
        }
        const std::size_t middle = begin + (end - begin) / 2;
        SymbolCounts right;
        const std::uint64_t apart = Plan(begin, middle, counts) + Plan(middle, end, right);
        for (int s = 0; s < NC; ++s) counts.c[s] += right.c[s];
        for (int p = 0; p < 18; ++p) counts.p[p] += right.p[p];
        counts.symbols += right.symbols;
        const std::uint64_t together = EstimatedBits(counts);
        if (together <= apart) {
            KeepWhole(begin, end, counts);
            return together;
        }
        return apart;
    }

    // The ranges are planned left to right, each after the parts it was cut
    // into: those parts are the last blocks kept, and give way to it.
    void KeepWhole(std::size_t begin, std::size_t end, const SymbolCounts& counts) {
        while (!blocks_.empty() && blocks_.back().begin >= begin) blocks_.pop_back();
        blocks_.push_back(Block{static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end),
                                static_cast<std::uint32_t>(planned_.size())});
        planned_.push_back(counts);
    }

    // What a block of these counts about costs, tables included: the
    // symbols at their entropy, each used symbol's code length sent in a
    // few bits. Far cheaper than designing the codes, and close enough to
    // choose where to cut.
    std::uint64_t EstimatedBits(const SymbolCounts& counts) const {
        double bits = 3 * 16 + CCountBits + TCountBits * 2;
        bits += EntropyBits(counts.c.data(), NC, 4.5);
        bits += EntropyBits(counts.p.data(), core_.params.np, 3.5);
        for (int p = 2; p < core_.params.np; ++p) bits += static_cast<double>(counts.p[p]) * (p - 1);
        return static_cast<std::uint64_t>(bits);
    }

    // The bits of the symbols counted in `freq` at their entropy,
    // total·log2(total) less the sum of f·log2(f), and `tableBits` for
    // each used symbol; without a branch per symbol, in four sums that do
    // not wait for each other.
    static double EntropyBits(const std::uint32_t* freq, int n, double tableBits) {
        const double* nLogN = NLogNTable().data();
        std::uint32_t total = 0;
        int used = 0;
        double sums[4] = {};
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t f = freq[i + k];
                total += f;
                used += f != 0;
                sums[k] += f < NLogNSize ? nLogN[f] : NLogN(f);
            }
        }
        for (; i < n; ++i) {
            total += freq[i];
            used += freq[i] != 0;
            sums[0] += NLogN(freq[i]);
        }
        if (total == 0) return 0;
        return NLogN(total) - ((sums[0] + sums[1]) + (sums[2] + sums[3])) + used * tableBits;
    }

    // n·log2(n); those of the small counts, nearly all of them, in a table.
    static constexpr std::uint32_t NLogNSize = LeafTokens * 2;
    static const std::vector<double>& NLogNTable() {
        static const std::vector<double> table = [] {
            std::vector<double> values(NLogNSize);
            for (std::uint32_t i = 1; i < NLogNSize; ++i) values[i] = i * std::log2(static_cast<double>(i));
            return values;
        }();
        return table;
    }
    static double NLogN(std::uint32_t n) {
        return n < NLogNSize ? NLogNTable()[n] : n * std::log2(static_cast<double>(n));
    }

    void WritePlanned() {
        for (const Block& block : blocks_) {
            const SymbolCounts& counts = planned_[block.counts];
            const BlockCode code =
                WriteBlock(tokens_.data() + block.begin, block.end - block.begin, counts, core_.params, core_.output);
            prices_.From(Costs::OfCode(counts, code, core_.params));
            literals_.Clear();
        }
    }

    // A range of tokens written as one block, and where its counts are kept in planned_.
    struct Block {
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t counts;
    };

    EncoderCore& core_;
    const int probes_;
    const int lazyProbes_;
    std::vector<Token> tokens_;
    std::vector<Block> blocks_;  // in order
    std::vector<SymbolCounts> planned_;
    Prices prices_;
    LiteralSums literals_;
    bool full_ = false;  // the output passed its limit: only blocks written can pass it
};

}  // namespace

void ParseLazy(EncoderCore& core) { LazyParser(core).Run(); }

}  // namespace lha

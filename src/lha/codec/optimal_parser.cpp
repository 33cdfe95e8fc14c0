// Optimal parsing. For a segment of input every match candidate is
// collected once; then, a few times over, the cheapest way through it is
// found under bit costs estimated from the previous parse. The result is
// cut into blocks where separate codes pay for their tables, and each block
// is parsed again under its own costs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "lha/codec/encoder_core.h"

namespace lha {
namespace {

using namespace static_huffman;

int Knob(const char* name, int value) { return getenv(name) ? atoi(getenv(name)) : value; }

const int kProbes = Knob("OP", 256);
const std::uint32_t kSegment = Knob("OS", 131072);  // input bytes parsed together; within the encoder's chunk
const int kPasses = Knob("ON", 4);
const int kBlockPasses = Knob("OBP", 2);
const std::uint32_t kNice = Knob("OL", 256);  // a candidate this long is only taken whole
const std::size_t kSplitStep = Knob("OB", 2048);  // tokens between the block boundaries tried
constexpr int kMaxCandidates = 16;

struct Candidate {
    std::uint16_t length;
    std::uint16_t distance;
};

// Bit costs of the symbols, as fractional code lengths; the P costs include the extra bits.
struct Costs {
    std::array<float, kNC> c{};
    std::array<float, 18> p{};

    static Costs From(const SymbolCounts& counts, int np) {
        Costs costs;
        Fill(counts.c.data(), kNC, costs.c.data(), 8.0f);
        Fill(counts.p.data(), np, costs.p.data(), 4.0f);
        for (int code = 2; code < np; ++code) costs.p[code] += static_cast<float>(code - 1);
        return costs;
    }

private:
    static void Fill(const std::uint32_t* freq, int n, float* cost, float blank) {
        double total = 0;
        for (int i = 0; i < n; ++i) total += freq[i];
        if (total == 0) {
            std::fill(cost, cost + n, blank);
            return;
        }
        // An unseen symbol would cost a little more than the rarest seen one.
        const double unseen = std::log2(total + 2) + 2;
        for (int i = 0; i < n; ++i)
            cost[i] = freq[i] == 0 ? static_cast<float>(unseen) : static_cast<float>(std::log2(total / freq[i]));
    }
};

SymbolCounts CountTokens(const Token* tokens, std::size_t count) {
    SymbolCounts counts;
    for (std::size_t i = 0; i < count; ++i) counts.Add(tokens[i]);
    return counts;
}

class OptimalParser {
public:
    explicit OptimalParser(EncoderCore& core) : core_(core) {}

    void Run() {
        while (core_.Advance() && !core_.output.Exceeded()) {
            for (;;) {
                const std::uint32_t stop = core_.Stop();
                if (core_.pos >= stop) break;
                if (!core_.input.exhausted() && stop - core_.pos < kSegment) break;
                const std::uint32_t end = stop - core_.pos < kSegment ? stop : core_.pos + kSegment;
                ParseSegment(core_.pos, end);
                if (core_.output.Exceeded()) return;
                core_.pos = end;
            }
        }
    }

private:
    void CollectCandidates(std::uint32_t begin, std::uint32_t end) {
        const std::uint32_t n = end - begin;
        first_.assign(n + 1, 0);
        candidates_.clear();
        std::array<Match, kMaxCandidates> found;
        std::uint32_t skipUntil = begin;
        for (std::uint32_t p = begin; p < end; ++p) {
            first_[p - begin] = static_cast<std::uint32_t>(candidates_.size());
            core_.InsertUpTo(p);
            if (p < skipUntil) continue;
            std::uint32_t limit = core_.Room(p);
            if (limit > end - p) limit = end - p;
            const int count = core_.finder.All(core_.input.data(), p, limit, kProbes, found.data(), kMaxCandidates);
            for (int i = 0; i < count; ++i)
                candidates_.push_back({static_cast<std::uint16_t>(found[i].length), static_cast<std::uint16_t>(found[i].distance)});
            // Searching inside a match of the greatest length gains little.
            if (count > 0 && found[count - 1].length >= kNice) skipUntil = p + found[count - 1].length;
        }
        first_[n] = static_cast<std::uint32_t>(candidates_.size());
        core_.InsertUpTo(end);
    }

    // The cheapest parse of segment offsets [from, to) under `costs`, into `tokens`.
    void ShortestPath(std::uint32_t from, std::uint32_t to, const Costs& costs, std::vector<Token>& tokens) {
        const std::uint32_t n = to - from;
        const std::uint8_t* data = core_.input.data() + begin_ + from;
        price_.assign(n + 1, std::numeric_limits<float>::infinity());
        step_.assign(n + 1, Candidate{0, 0});
        price_[0] = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const float here = price_[i];
            const float literal = here + costs.c[data[i]];
            if (literal < price_[i + 1]) {
                price_[i + 1] = literal;
                step_[i + 1] = Candidate{1, 0};
            }
            std::uint32_t shortest = kMinMatch;
            for (std::uint32_t k = first_[from + i]; k < first_[from + i + 1]; ++k) {
                const Candidate cand = candidates_[k];
                const std::uint32_t longest = std::min<std::uint32_t>(cand.length, n - i);
                const float distanceCost = costs.p[PositionCode(cand.distance)];
                for (std::uint32_t len = cand.length >= kNice ? longest : shortest; len <= longest; ++len) {
                    const float total = here + costs.c[253 + len] + distanceCost;
                    if (total < price_[i + len]) {
                        price_[i + len] = total;
                        step_[i + len] = Candidate{static_cast<std::uint16_t>(len), cand.distance};
                    }
                }
                shortest = cand.length + 1u;
            }
        }
        tokens.clear();
        for (std::uint32_t at = n; at > 0;) {
            const Candidate s = step_[at];
            if (s.distance == 0) {
                tokens.push_back(Token{0, 0, data[at - 1]});
                at -= 1;
            } else {
                tokens.push_back(Token{s.length, s.distance, 0});
                at -= s.length;
            }
        }
        std::reverse(tokens.begin(), tokens.end());
    }

    // Parses [from, to) `passes` times, each under the costs of the one
    // before; keeps the parse that makes the smallest block in `best`.
    void Iterate(std::uint32_t from, std::uint32_t to, Costs costs, int passes, std::vector<Token>& best) {
        std::uint64_t bestBits = UINT64_MAX;
        for (int pass = 0; pass < passes; ++pass) {
            ShortestPath(from, to, costs, trial_);
            const SymbolCounts counts = CountTokens(trial_.data(), trial_.size());
            const std::uint64_t bits = DesignBlock(counts, core_.params).bits;
            if (bits < bestBits) {
                bestBits = bits;
                best.swap(trial_);
                previous_ = counts;
            }
            costs = Costs::From(counts, core_.params.np);
        }
    }

    std::uint64_t BlockBits(std::size_t from, std::size_t to) const {
        if (to - from > kMaxBlockSymbols) return UINT64_MAX / 4;
        return DesignBlock(CountTokens(segment_.data() + from, to - from), core_.params).bits;
    }

    // Token boundaries that cut [from, to) into blocks: a cut is made where
    // two blocks cost less than one.
    void Split(std::size_t from, std::size_t to, std::vector<std::size_t>& cuts) const {
        if (to - from >= 2 * kSplitStep) {
            std::uint64_t bestBits = BlockBits(from, to);
            std::size_t bestAt = 0;
            for (std::size_t at = from + kSplitStep; at + kSplitStep <= to; at += kSplitStep) {
                const std::uint64_t bits = BlockBits(from, at) + BlockBits(at, to);
                if (bits < bestBits) bestBits = bits, bestAt = at;
            }
            if (bestAt != 0) {
                Split(from, bestAt, cuts);
                Split(bestAt, to, cuts);
                return;
            }
        }
        for (std::size_t at = from + kMaxBlockSymbols; at < to; at += kMaxBlockSymbols) cuts.push_back(at);
        cuts.push_back(to);
    }

    void ParseSegment(std::uint32_t begin, std::uint32_t end) {
        begin_ = begin;
        CollectCandidates(begin, end);
        const bool first = !havePrevious_;
        havePrevious_ = true;
        Costs costs = Costs::From(first ? GreedyCounts(end - begin) : previous_, core_.params.np);
        Iterate(0, end - begin, costs, kPasses, segment_);

        std::vector<std::size_t> cuts;
        Split(0, segment_.size(), cuts);
        // Each block again, under its own costs, from input offsets.
        std::vector<std::uint32_t> offsets;
        std::uint32_t offset = 0;
        std::size_t token = 0;
        for (std::size_t cut : cuts) {
            for (; token < cut; ++token) offset += segment_[token].length == 0 ? 1 : segment_[token].length;
            offsets.push_back(offset);
        }
        std::uint32_t from = 0;
        for (std::uint32_t to : offsets) {
            std::size_t firstToken = 0;
            block_.clear();
            Iterate(from, to, BlockCosts(from, to), kBlockPasses, block_);
            for (std::size_t at = firstToken; at < block_.size(); at += kMaxBlockSymbols) {
                const std::size_t count = std::min<std::size_t>(kMaxBlockSymbols, block_.size() - at);
                WriteBlock(block_.data() + at, count, core_.params, core_.output);
            }
            from = to;
        }
    }

    // The costs of the segment's parse restricted to input offsets [from, to).
    Costs BlockCosts(std::uint32_t from, std::uint32_t to) const {
        SymbolCounts counts;
        std::uint32_t offset = 0;
        for (const Token& t : segment_) {
            if (offset >= from && offset < to) counts.Add(t);
            offset += t.length == 0 ? 1 : t.length;
            if (offset >= to) break;
        }
        return Costs::From(counts, core_.params.np);
    }

    // Counts for the very first parse: the longest match everywhere.
    SymbolCounts GreedyCounts(std::uint32_t n) const {
        SymbolCounts counts;
        const std::uint8_t* data = core_.input.data() + begin_;
        for (std::uint32_t i = 0; i < n;) {
            const std::uint32_t k = first_[i + 1];
            if (k > first_[i] && candidates_[k - 1].length >= 4) {
                const Candidate c = candidates_[k - 1];
                counts.Add(Token{c.length, c.distance, 0});
                i += c.length;
            } else {
                counts.Add(Token{0, 0, data[i]});
                ++i;
            }
        }
        return counts;
    }

    EncoderCore& core_;
    std::uint32_t begin_ = 0;           // the segment's first input position
    std::vector<std::uint32_t> first_;  // each offset's first candidate
    std::vector<Candidate> candidates_;
    std::vector<float> price_;
    std::vector<Candidate> step_;  // how the cheapest path reaches each offset
    std::vector<Token> trial_;
    std::vector<Token> segment_;
    std::vector<Token> block_;
    SymbolCounts previous_;
    bool havePrevious_ = false;
};

}  // namespace

void ParseOptimal(EncoderCore& core) { OptimalParser(core).Run(); }

}  // namespace lha

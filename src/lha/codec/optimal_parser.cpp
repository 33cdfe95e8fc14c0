// Optimal parsing. For a segment of input the longest match of every
// distance class is collected once; then, a few times over, the cheapest
// way through it is found under bit costs taken from the parse before. The
// result is cut into blocks where separate codes pay for their tables, and
// each block is parsed again under its own codes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "lha/codec/encoder_core.h"

namespace lha {
namespace {

using namespace static_huffman;

constexpr int kProbes = 2048;
constexpr int kProbesInsideLong = 32;
constexpr std::uint32_t kSegment = 240 * 1024;  // input bytes parsed together; less than the encoder's chunk
constexpr std::size_t kCandidateBudget = 1 << 20;  // ends a segment early, to bound memory
constexpr std::uint32_t kNice = kMaxMatch;  // a candidate this long is only taken whole
constexpr int kSegmentPasses = 6;
constexpr int kBlockPasses = 6;
constexpr int kExactPasses = 4;               // the last passes price symbols by their real code lengths
constexpr int kRestarts = 6;                  // fresh starts from a parse's estimated costs, while they gain
constexpr std::size_t kSplitStep = 256;       // tokens between the block boundaries tried
constexpr double kTokenBias = 0.03;           // among equal costs, fewer tokens

struct Candidate {
    std::uint16_t length;
    std::uint16_t distance;
};

// Bit costs of the symbols; the P costs include the extra bits.
struct Costs {
    std::array<float, kNC> c{};
    std::array<float, 18> p{};

    // Fractional code lengths, from the symbols' shares: smooth enough to
    // let a parse move away from the one before.
    static Costs Estimated(const SymbolCounts& counts, int np) {
        Costs costs;
        Share(counts.c.data(), kNC, costs.c.data(), 8.0f);
        Share(counts.p.data(), np, costs.p.data(), 4.0f);
        for (int code = 2; code < np; ++code) costs.p[code] += static_cast<float>(code - 1);
        return costs;
    }

    // The code lengths a block of these counts gets: a parse that is cheaper
    // under them is smaller for certain. An unused symbol costs one bit more
    // than the longest code.
    static Costs Exact(const SymbolCounts& counts, const Params& params) {
        const BlockCode code = DesignBlock(counts, params);
        Costs costs;
        const int longestC = *std::max_element(code.c.begin(), code.c.end());
        for (int s = 0; s < kNC; ++s) costs.c[s] = static_cast<float>(code.c[s] != 0 ? code.c[s] : longestC + 1);
        const int longestP = *std::max_element(code.p.begin(), code.p.begin() + params.np);
        for (int p = 0; p < params.np; ++p) {
            const int length = counts.p[p] != 0 ? code.p[p] : longestP + 1;
            costs.p[p] = static_cast<float>(length + (p > 1 ? p - 1 : 0));
        }
        return costs;
    }

private:
    static void Share(const std::uint32_t* freq, int n, float* cost, float blank) {
        double total = 0;
        for (int i = 0; i < n; ++i) total += freq[i];
        if (total == 0) {
            std::fill(cost, cost + n, blank);
            return;
        }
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

std::uint32_t Covered(const Token& t) { return t.length == 0 ? 1 : t.length; }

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
                core_.pos = ParseSegment(core_.pos, end);
                if (core_.output.Exceeded()) return;
            }
        }
    }

private:
    // Collects the candidates of [begin, end) or of a shorter stretch when
    // the budget runs out; returns where the stretch ends.
    std::uint32_t CollectCandidates(std::uint32_t begin, std::uint32_t end) {
        first_.clear();
        candidates_.clear();
        Match found[MatchFinder::kMaxClasses];
        std::uint32_t skipUntil = begin;
        std::uint32_t p = begin;
        for (; p < end && candidates_.size() + MatchFinder::kMaxClasses <= kCandidateBudget; ++p) {
            first_.push_back(static_cast<std::uint32_t>(candidates_.size()));
            core_.InsertUpTo(p);
            const std::uint32_t limit = std::min(core_.Room(p), end - p);
            // Inside a match of the greatest length a short search is enough.
            const int probes = p < skipUntil ? kProbesInsideLong : kProbes;
            const int count = core_.finder.LongestPerClass(core_.input.data(), p, limit, probes, found);
            std::uint32_t longest = 0;
            for (int i = 0; i < count; ++i) {
                candidates_.push_back({static_cast<std::uint16_t>(found[i].length), static_cast<std::uint16_t>(found[i].distance)});
                longest = std::max(longest, found[i].length);
            }
            if (longest >= kNice && p >= skipUntil) skipUntil = p + longest;
        }
        first_.push_back(static_cast<std::uint32_t>(candidates_.size()));
        core_.InsertUpTo(p);
        return p;
    }

    // The cheapest parse of segment offsets [from, to) under `costs`.
    void ShortestPath(std::uint32_t from, std::uint32_t to, const Costs& costs, std::vector<Token>& tokens) {
        const std::uint32_t n = to - from;
        const std::uint8_t* data = core_.input.data() + begin_ + from;
        price_.assign(n + 1, std::numeric_limits<double>::infinity());
        step_.assign(n + 1, Candidate{0, 0});
        price_[0] = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            const double here = price_[i] + kTokenBias;
            const double literal = here + costs.c[data[i]];
            if (literal < price_[i + 1]) {
                price_[i + 1] = literal;
                step_[i + 1] = Candidate{1, 0};
            }
            for (std::uint32_t k = first_[from + i]; k < first_[from + i + 1]; ++k) {
                const Candidate cand = candidates_[k];
                const float pCost = costs.p[PositionCode(cand.distance)];
                const std::uint32_t longest = std::min<std::uint32_t>(cand.length, n - i);
                const std::uint32_t shortest = cand.length >= kNice ? longest : ShortestWorthTrying(from + i, k, pCost, costs);
                const double start = here + pCost;
                for (std::uint32_t len = shortest; len <= longest; ++len) {
                    const double total = start + costs.c[253 + len];
                    if (total < price_[i + len]) {
                        price_[i + len] = total;
                        step_[i + len] = Candidate{static_cast<std::uint16_t>(len), cand.distance};
                    }
                }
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

    // The shortest length for which candidate `k` at `offset` may beat the
    // nearer candidates that are as cheap.
    std::uint32_t ShortestWorthTrying(std::uint32_t offset, std::uint32_t k, float pCost, const Costs& costs) const {
        std::uint32_t shortest = kMinMatch;
        for (std::uint32_t j = first_[offset]; j < k; ++j)
            if (costs.p[PositionCode(candidates_[j].distance)] <= pCost)
                shortest = std::max<std::uint32_t>(shortest, candidates_[j].length + 1u);
        return shortest;
    }

    // Parses [from, to) `passes` times, each under the costs of the pass
    // before; keeps in `best` the parse that makes the smallest block.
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
            const bool exact = pass + 1 >= passes - kExactPasses;
            costs = exact ? Costs::Exact(counts, core_.params) : Costs::Estimated(counts, core_.params.np);
        }
    }

    // Integer code lengths hold a parse near the one before; the smooth
    // estimate from the best parse so far starts a new run of passes that
    // can get further. Stops once a run does not make `best` smaller.
    void Restart(std::uint32_t from, std::uint32_t to, int passes, std::vector<Token>& best) {
        std::uint64_t bestBits = DesignBlock(CountTokens(best.data(), best.size()), core_.params).bits;
        for (int run = 0; run < kRestarts; ++run) {
            Iterate(from, to, Costs::Estimated(CountTokens(best.data(), best.size()), core_.params.np), passes, restart_);
            const std::uint64_t bits = DesignBlock(CountTokens(restart_.data(), restart_.size()), core_.params).bits;
            if (bits >= bestBits) return;
            bestBits = bits;
            best.swap(restart_);
        }
    }

    std::uint64_t BlockBits(std::size_t from, std::size_t to) const {
        if (to - from > kMaxBlockSymbols) return UINT64_MAX / 4;
        return DesignBlock(CountTokens(segment_.data() + from, to - from), core_.params).bits;
    }

    // Token boundaries that cut [from, to) into blocks: wherever two blocks
    // cost less than one.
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

    // Codes [begin, end) or a first part of it; returns where coding stopped.
    std::uint32_t ParseSegment(std::uint32_t begin, std::uint32_t end) {
        begin_ = begin;
        end = CollectCandidates(begin, end);
        const std::uint32_t n = end - begin;
        const Costs costs = Costs::Estimated(havePrevious_ ? previous_ : GreedyCounts(n), core_.params.np);
        havePrevious_ = true;
        Iterate(0, n, costs, kSegmentPasses, segment_);
        Restart(0, n, kSegmentPasses, segment_);

        std::vector<std::size_t> cuts;
        Split(0, segment_.size(), cuts);
        std::uint32_t from = 0;
        std::size_t token = 0;
        for (std::size_t cut : cuts) {
            SymbolCounts counts;
            std::uint32_t to = from;
            for (; token < cut; ++token) {
                counts.Add(segment_[token]);
                to += Covered(segment_[token]);
            }
            Iterate(from, to, Costs::Exact(counts, core_.params), kBlockPasses, block_);
            Restart(from, to, kBlockPasses, block_);
            for (std::size_t at = 0; at < block_.size(); at += kMaxBlockSymbols) {
                const std::size_t count = std::min<std::size_t>(kMaxBlockSymbols, block_.size() - at);
                WriteBlock(block_.data() + at, count, core_.params, core_.output, TableSearch::Thorough);
            }
            from = to;
        }
        return end;
    }

    // Counts for the very first parse: the longest match everywhere.
    SymbolCounts GreedyCounts(std::uint32_t n) const {
        SymbolCounts counts;
        const std::uint8_t* data = core_.input.data() + begin_;
        for (std::uint32_t i = 0; i < n;) {
            Candidate c{0, 0};
            for (std::uint32_t k = first_[i]; k < first_[i + 1]; ++k)
                if (candidates_[k].length > c.length) c = candidates_[k];
            if (c.length >= 4) {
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
    std::vector<double> price_;
    std::vector<Candidate> step_;  // how the cheapest path reaches each offset
    std::vector<Token> trial_;
    std::vector<Token> restart_;
    std::vector<Token> segment_;
    std::vector<Token> block_;
    SymbolCounts previous_;
    bool havePrevious_ = false;
};

}  // namespace

void ParseOptimal(EncoderCore& core) { OptimalParser(core).Run(); }

}  // namespace lha

// Optimal parsing. For a segment of input the longest match of every
// distance class is collected once; then, a few times over, the cheapest
// way through it is found under bit costs taken from the parse before. The
// result is cut into blocks where separate codes pay for their tables, and
// each block is parsed again under its own codes. The last block of a
// segment is held back and goes on into the next segment.
#include <algorithm>
#include <vector>

#include "lha/codec/encoder_core.h"
#include "lha/codec/parse_costs.h"
#include "lha/codec/path_prices.h"

namespace lha {
namespace {

using namespace static_huffman;

constexpr int ProbesInsideLong = 32;
constexpr std::uint32_t Segment = 360 * 1024;     // input bytes parsed together
constexpr std::size_t CandidateBudget = 1500000;  // ends a segment early, to bound memory
constexpr std::uint32_t Nice = MaxMatch;          // a candidate this long is only taken whole

// After the first parse: how many under estimated costs, how many under
// the real code lengths, at most.
struct Passes {
    int estimated, exact;
};
constexpr Passes BlockPasses{4, 1};

// How hard a window of -lh5-'s size or a wider one is worked on. A wider
// window has longer chains, whose steps cost more than the matches they
// find save. A narrow one gains from a settled parse of the whole segment,
// which places the block cuts (machine code 1 % smaller), and from second
// starts of each segment and each block; a wide one does not (its block
// cuts move, machine code gets larger), and parses the segment twice only.
struct Effort {
    int probes;  // chain steps searched at each position
    Passes segment;
    bool secondStarts;
};
constexpr std::uint32_t NarrowWindow = 1u << 13;
constexpr Effort Narrow{512, {4, 1}, true};
constexpr Effort Wide{128, {1, 0}, false};
constexpr float DearerMatches = 1.5f;      // a second start's match lengths, against their estimate
constexpr Passes DearerMatchPasses{0, 1};  // after its first parse
constexpr Passes FreshStartPasses{1, 1};   // a block's start again from its smooth estimate
constexpr std::size_t SplitStep = 256;     // tokens between the block boundaries tried
constexpr std::size_t SplitTries = 32;     // points of the coarse grid
constexpr Passes OnePass{0, 0};
constexpr std::size_t RecutReach = 4096;  // tokens a boundary between parsed blocks moves, at most
constexpr std::size_t RecutStep = 16;     // the finest step it moves by
constexpr std::int32_t TokenBias = 2;     // among equal costs, fewer tokens (about 0.03 bit)

struct Candidate {
    std::uint16_t length;
    std::uint16_t distance;
};

// How the cheapest path reaches an offset: the length of the last token in
// the low half, a match's distance in the high half (0 for a literal).
std::uint32_t Step(std::uint32_t length, std::uint32_t distance) { return length | distance << 16; }

std::uint32_t Covered(const Token& t) { return t.length == 0 ? 1 : t.length; }

bool SameCounts(const SymbolCounts& a, const SymbolCounts& b) { return a.c == b.c && a.p == b.p; }

// The counts of `whole` less those of `part`, a part of it.
SymbolCounts Without(const SymbolCounts& whole, const SymbolCounts& part) {
    SymbolCounts rest;
    for (std::size_t s = 0; s < rest.c.size(); ++s) rest.c[s] = whole.c[s] - part.c[s];
    for (std::size_t s = 0; s < rest.p.size(); ++s) rest.p[s] = whole.p[s] - part.p[s];
    rest.symbols = whole.symbols - part.symbols;
    return rest;
}

class OptimalParser {
public:
    // `restarts`: how many fresh starts from a parse's estimated costs.
    OptimalParser(EncoderCore& core, int restarts)
        : core_(core), restarts_(restarts), effort_(core.params.window <= NarrowWindow ? Narrow : Wide) {}

    void Run() {
        while (core_.Advance() && !core_.output.Exceeded()) {
            for (;;) {
                const std::uint32_t stop = core_.Stop();
                if (core_.pos >= stop) break;
                if (!core_.input.exhausted() && stop - core_.pos < Segment) break;
                const bool last = core_.input.exhausted() && stop - core_.pos <= Segment;
                const std::uint32_t end = last ? stop : core_.pos + Segment;
                core_.pos = ParseSegment(core_.pos, end, last);
                if (core_.output.Exceeded()) return;
            }
        }
        Write(carried_);
    }

private:
    // Collects the candidates of [begin, end) or of a shorter stretch when
    // the budget runs out; returns where the stretch ends.
    std::uint32_t CollectCandidates(std::uint32_t begin, std::uint32_t end) {
        first_.clear();
        first_.reserve(end - begin + 1);
        candidates_.clear();
        // Never more than this: growing would hold two copies at once.
        candidates_.reserve(std::min<std::size_t>(CandidateBudget, std::size_t{end - begin} * MatchFinder::MaxClasses));
        Match found[MatchFinder::MaxClasses];
        std::uint32_t skipUntil = begin;
        std::uint32_t p = begin;
        for (; p < end && candidates_.size() + MatchFinder::MaxClasses <= CandidateBudget; ++p) {
            first_.push_back(static_cast<std::uint32_t>(candidates_.size()));
            core_.InsertUpTo(p);
            const std::uint32_t limit = std::min(core_.Room(p), end - p);
            // Inside a match of the greatest length a short search is enough.
            const int probes = p < skipUntil ? ProbesInsideLong : effort_.probes;
            const int count = core_.finder.LongestPerClass(core_.input.data(), p, limit, probes, found);
            std::uint32_t longest = 0;
            for (int i = 0; i < count; ++i) {
                candidates_.push_back(
                    {static_cast<std::uint16_t>(found[i].length), static_cast<std::uint16_t>(found[i].distance)});
                longest = std::max(longest, found[i].length);
            }
            if (longest >= Nice && p >= skipUntil) skipUntil = p + longest;
        }
        first_.push_back(static_cast<std::uint32_t>(candidates_.size()));
        core_.InsertUpTo(p);
        return p;
    }

    // The cheapest parse of segment offsets [from, to) under `costs`.
    void ShortestPath(std::uint32_t from, std::uint32_t to, const Costs& costs, std::vector<Token>& tokens) {
        const std::uint32_t n = to - from;
        const std::uint8_t* data = core_.input.data() + begin_ + from;
        const PathPrices prices(costs, core_.params.np);
        price_.assign(n + 1, Unreached);
        price_[0] = 0;
        step_.assign(n + 1, 0);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::int32_t here = price_[i] + TokenBias;
            const std::int32_t literal = here + prices.literal[data[i]];
            if (literal < price_[i + 1]) {
                price_[i + 1] = literal;
                step_[i + 1] = Step(1, 0);
            }
            RelaxMatches(from, i, n, here, prices);
        }
        tokens.clear();
        tokens.reserve(n);
        for (std::uint32_t at = n; at > 0;) {
            const std::uint32_t length = step_[at] & 0xFFFF;
            const std::uint32_t distance = step_[at] >> 16;
            tokens.push_back(distance == 0 ? Token::Literal(data[at - 1]) : Token::Match(length, distance));
            at -= length;
        }
        std::reverse(tokens.begin(), tokens.end());
    }

    // Offers the matches at offset i of the path over [from, from + n),
    // reached at price `here`, to the offsets they lead to.
    void RelaxMatches(std::uint32_t from, std::uint32_t i, std::uint32_t n, std::int32_t here,
                      const PathPrices& prices) {
        const std::uint32_t offset = from + i;
        const std::uint32_t room = n - i;
        const Candidate* cands = candidates_.data() + first_[offset];
        const std::uint32_t count = first_[offset + 1] - first_[offset];
        std::int32_t pPrices[MatchFinder::MaxClasses];
        for (std::uint32_t k = 0; k < count; ++k) pPrices[k] = prices.position[PositionCode(cands[k].distance)];
        // The dearest and the longest of the nearer candidates: where none of
        // them is dearer, each is as cheap, and the longest alone decides.
        std::int32_t nearerPrice = INT32_MIN;
        std::uint32_t nearerLength = 0;
        for (std::uint32_t k = 0; k < count; ++k) {
            const Candidate cand = cands[k];
            const std::uint32_t longest = std::min<std::uint32_t>(cand.length, room);
            // Only the lengths that no nearer candidate as cheap reaches.
            std::uint32_t shortest = MinMatch;
            if (cand.length >= Nice) {
                shortest = longest;
            } else if (nearerPrice <= pPrices[k]) {
                shortest = std::max<std::uint32_t>(shortest, nearerLength + 1u);
            } else {
                for (std::uint32_t j = 0; j < k; ++j)
                    if (pPrices[j] <= pPrices[k]) shortest = std::max<std::uint32_t>(shortest, cands[j].length + 1u);
            }
            nearerPrice = std::max(nearerPrice, pPrices[k]);
            nearerLength = std::max<std::uint32_t>(nearerLength, cand.length);
            if (shortest > longest) continue;
            OfferFewLengths(price_.data() + i, step_.data() + i, prices.length.data(), shortest, longest,
                            here + pPrices[k], cand.distance);
        }
    }

    // Parses [from, to) under `costs`, then again under smooth estimates
    // from the parse before, then under its real code lengths; keeps in
    // `best` the parse that makes the smallest block. A run of either kind
    // ends once a parse repeats the counts of the one before: the same
    // counts make the same costs, hence the same parse again.
    void Iterate(std::uint32_t from, std::uint32_t to, Costs costs, const Passes& passes, std::vector<Token>& best) {
        std::uint64_t bestBits = UINT64_MAX;
        BlockCode code;
        SymbolCounts counts = Pass(from, to, costs, best, bestBits, code);
        for (const bool exact : {false, true}) {
            const int runs = exact ? passes.exact : passes.estimated;
            for (int run = 0; run < runs; ++run) {
                costs = exact ? Costs::OfCode(counts, code, core_.params) : Costs::Estimated(counts, core_.params.np);
                const SymbolCounts next = Pass(from, to, costs, best, bestBits, code);
                const bool settled = SameCounts(next, counts);
                counts = next;
                if (settled) break;
            }
        }
    }

    // One parse of [from, to) under `costs`, kept in `best` if its block is
    // smaller than `bestBits`; returns its counts, and its codes in `code`.
    SymbolCounts Pass(std::uint32_t from, std::uint32_t to, const Costs& costs, std::vector<Token>& best,
                      std::uint64_t& bestBits, BlockCode& code) {
        ShortestPath(from, to, costs, trial_);
        const SymbolCounts counts = Counted(trial_);
        code = DesignBlock(counts, core_.params);
        if (code.bits < bestBits) {
            bestBits = code.bits;
            best.swap(trial_);
            previous_ = counts;
        }
        return counts;
    }

    // Integer code lengths hold a parse near the one before; a fresh run of
    // passes from the smooth estimate of the best parse so far can get
    // further. Fresh starts go on only while they pay.
    void Restart(std::uint32_t from, std::uint32_t to, const Passes& passes, std::vector<Token>& best) {
        if (restarts_ == 0) return;
        std::uint64_t bestBits = DesignBlock(Counted(best), core_.params).bits;
        for (int run = 0; run < restarts_; ++run) {
            Iterate(from, to, Costs::Estimated(Counted(best), core_.params.np), passes, restart_);
            const std::uint64_t bits = DesignBlock(Counted(restart_), core_.params).bits;
            if (bits >= bestBits) return;
            bestBits = bits;
            best.swap(restart_);
        }
    }

    // A parse settles into one of several mixes of literals and matches that
    // keep themselves up: the symbols used most get the shortest codes and
    // are used more. A second start from other costs can find another mix;
    // its parse replaces `best` where its block is smaller.
    void StartAgain(std::uint32_t from, std::uint32_t to, const Costs& costs, const Passes& passes,
                    std::vector<Token>& best) {
        Iterate(from, to, costs, passes, restart_);
        if (DesignBlock(Counted(restart_), core_.params).bits < DesignBlock(Counted(best), core_.params).bits)
            best.swap(restart_);
    }

    // Every match length half again as dear as the parse's estimate of it:
    // finds a mix with more literals where that is smaller (records, machine
    // code, a JPEG's markers).
    Costs DearerMatchCosts(const std::vector<Token>& tokens) const {
        Costs costs = Costs::Estimated(Counted(tokens), core_.params.np);
        for (int s = 256; s < NC; ++s) costs.c[s] *= DearerMatches;
        return costs;
    }

    // The tokens to cut into blocks: those carried from the segment before,
    // then this segment's.
    const Token& TokenAt(std::size_t i) const {
        return i < carried_.size() ? carried_[i] : segment_[i - carried_.size()];
    }

    SymbolCounts CountsOf(std::size_t from, std::size_t to) const {
        SymbolCounts counts;
        for (std::size_t i = from; i < to; ++i) counts.Add(TokenAt(i));
        return counts;
    }

    std::uint64_t BlockBits(const SymbolCounts& counts) const {
        if (counts.symbols > MaxBlockSymbols) return UINT64_MAX / 4;
        return DesignBlock(counts, core_.params).bits;
    }

    // Token boundaries that cut [from, to) into blocks: wherever two blocks
    // cost less than one. The cut is looked for on a coarse grid first and
    // then near the best point found; only where that finds none is every
    // point tried, as the blocks that are not cut again are.
    void Split(std::size_t from, std::size_t to, std::vector<std::size_t>& cuts) const {
        if (to - from >= 2 * SplitStep) {
            const SymbolCounts whole = CountsOf(from, to);
            Cut best{BlockBits(whole), 0};
            const std::size_t coarse = std::max(SplitStep, (to - from) / SplitTries / SplitStep * SplitStep);
            TryCuts(from, to, from + coarse, to, coarse, whole, best);
            if (coarse > SplitStep) {
                const std::size_t near = best.at != 0 ? best.at : from + coarse;
                const std::size_t far = best.at != 0 ? best.at + coarse - SplitStep : to;
                TryCuts(from, to, std::max(from + SplitStep, near - coarse + SplitStep), far, SplitStep, whole, best);
            }
            if (best.at != 0) {
                Split(from, best.at, cuts);
                Split(best.at, to, cuts);
                return;
            }
        }
        for (std::size_t at = from + MaxBlockSymbols; at < to; at += MaxBlockSymbols) cuts.push_back(at);
        cuts.push_back(to);
    }

    struct Cut {
        std::uint64_t bits;
        std::size_t at;  // 0 for none, where cuts are looked for inside a run
    };

    // Tries the cuts of [from, to) at lo, lo + step, ... up to `hi`, keeps
    // the cheapest in `best`. The counts of both sides follow the cut.
    void TryCuts(std::size_t from, std::size_t to, std::size_t lo, std::size_t hi, std::size_t step,
                 const SymbolCounts& whole, Cut& best) const {
        SymbolCounts left = CountsOf(from, lo);
        for (std::size_t at = lo; at + SplitStep <= to && at <= hi; at += step) {
            const std::uint64_t bits = BlockBits(left) + BlockBits(Without(whole, left));
            if (bits < best.bits) best = {bits, at};
            for (std::size_t i = at; i < std::min(at + step, to); ++i) left.Add(TokenAt(i));
        }
    }

    // Codes [begin, end) or a first part of it; returns where coding stopped.
    // Unless nothing follows, the last block is held back to go on in the
    // next segment: a segment's end is then no block boundary.
    std::uint32_t ParseSegment(std::uint32_t begin, std::uint32_t end, bool last) {
        begin_ = begin;
        const std::uint32_t collected = CollectCandidates(begin, end);
        last = last && collected == end;
        const std::uint32_t n = collected - begin;
        const Costs costs = Costs::Estimated(havePrevious_ ? previous_ : GreedyCounts(n), core_.params.np);
        havePrevious_ = true;
        Iterate(0, n, costs, effort_.segment, segment_);
        if (effort_.secondStarts) {
            StartAgain(0, n, DearerMatchCosts(segment_), DearerMatchPasses, segment_);
            std::vector<Token>().swap(restart_);  // its room goes to the block parses
        }
        Restart(0, n, effort_.segment, segment_);

        std::vector<std::size_t> cuts;
        Split(0, carried_.size() + segment_.size(), cuts);
        const std::vector<PlannedBlock> plan = Plan(cuts);
        std::vector<Token>().swap(segment_);  // its room goes to the block parses
        for (const PlannedBlock& planned : plan) {
            // A block may begin with carried tokens: they stay as they are.
            prefix_ = planned.prefix;
            ParseBlock(planned.from, planned.to, planned.counts);
            if (planned.fixed != 0) {
                const auto carried = carried_.begin() + static_cast<std::ptrdiff_t>(planned.first);
                block_.reserve(block_.size() + planned.fixed);
                block_.insert(block_.begin(), carried, carried + static_cast<std::ptrdiff_t>(planned.fixed));
            }
            prefix_.Clear();
            WriteBefore(block_, planned.to);
            if (&planned == &plan.back() && !last && block_.size() <= MaxBlockSymbols) {
                next_.assign(block_.begin(), block_.end());
            } else {
                held_.swap(block_);
            }
        }
        if (!plan.empty()) ParseAgain(held_, plan.back().to);
        Write(held_);
        std::vector<Token>().swap(held_);
        carried_ = std::move(next_);
        next_ = {};
        std::vector<Token>().swap(block_);  // its room goes to the next segment's parses
        std::vector<Token>().swap(restart_);
        return collected;
    }

    // Each block's parse makes its counts other than those its cuts were
    // chosen by. So the boundary between the block held back and `block`,
    // parsed after it and ending at segment offset `end`, moves to where the
    // two cost least, and `block` is cut where two blocks cost less than
    // one. All before what is left of it is written.
    void WriteBefore(std::vector<Token>& block, std::uint32_t end) {
        Recut(held_, block);
        ParseAgain(held_, std::int64_t{end} - CoveredBy(block));
        Write(held_);
        held_.clear();
        for (;;) {
            std::vector<Token> rest;
            Recut(block, rest);
            if (rest.empty()) return;
            ParseAgain(block, std::int64_t{end} - CoveredBy(rest));
            Write(block);
            block.swap(rest);
        }
    }

    // Parses a block about to be written once more, under the codes of its
    // counts, kept where smaller: a recut changes the counts, and the best
    // parse of a run of passes need not be the last. `end` is the segment
    // offset where it ends; a block that begins with carried tokens (before
    // offset 0) stays as it is.
    void ParseAgain(std::vector<Token>& tokens, std::int64_t end) {
        const std::int64_t begin = end - CoveredBy(tokens);
        if (tokens.empty() || begin < 0) return;
        const SymbolCounts counts = Tally(tokens);
        const SymbolCounts carriedOn = previous_;  // the next segment starts from the block carried on
        Iterate(static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end), Costs::Exact(counts, core_.params),
                OnePass, restart_);
        previous_ = carriedOn;
        if (DesignBlock(Tally(restart_), core_.params).bits < DesignBlock(counts, core_.params).bits)
            tokens.swap(restart_);
    }

    static SymbolCounts Tally(const std::vector<Token>& tokens) {
        SymbolCounts counts;
        for (const Token& t : tokens) counts.Add(t);
        return counts;
    }

    static std::uint32_t CoveredBy(const std::vector<Token>& tokens) {
        std::uint32_t covered = 0;
        for (const Token& t : tokens) covered += Covered(t);
        return covered;
    }

    // Two parsed blocks, one after the other, as one run of tokens.
    struct TokenPair {
        const std::vector<Token>& a;
        const std::vector<Token>& b;
        std::size_t size() const { return a.size() + b.size(); }
        const Token& operator[](std::size_t i) const { return i < a.size() ? a[i] : b[i - a.size()]; }
    };

    // Moves the boundary between the parsed blocks `a` and `b` to the
    // cheapest point within RecutReach tokens of it, or, with `b` empty, of
    // all `a`; to either end where one block costs less than two.
    void Recut(std::vector<Token>& a, std::vector<Token>& b) const {
        if (a.empty()) return;
        const TokenPair both{a, b};
        const std::size_t size = both.size();
        SymbolCounts whole = Tally(a);
        for (const Token& t : b) whole.Add(t);
        Cut best{UINT64_MAX, a.size()};
        TryRecuts(both, whole, a.size(), a.size(), 1, best);
        const std::size_t reach = b.empty() ? size : RecutReach;
        const std::size_t coarse = b.empty() ? std::max(SplitStep, size / SplitTries) : SplitStep;
        TryRecuts(both, whole, a.size() - std::min(a.size(), reach), std::min(size, a.size() + reach), coarse, best);
        TryRecuts(both, whole, size, size, 1, best);
        TryRecuts(both, whole, 0, 0, 1, best);
        for (const auto& [wide, step] : {std::pair{coarse, SplitStep}, std::pair{SplitStep, RecutStep}}) {
            if (wide == step) continue;
            TryRecuts(both, whole, best.at - std::min(best.at, wide), std::min(size, best.at + wide), step, best);
        }
        if (best.at == a.size()) return;
        std::vector<Token> joined(a);
        joined.insert(joined.end(), b.begin(), b.end());
        const auto at = joined.begin() + static_cast<std::ptrdiff_t>(best.at);
        a.assign(joined.begin(), at);
        b.assign(at, joined.end());
    }

    // Tries the cuts of `both` at lo, lo + step, ... up to `hi`, keeps the
    // cheapest in `best`; an empty side costs nothing.
    void TryRecuts(const TokenPair& both, const SymbolCounts& whole, std::size_t lo, std::size_t hi, std::size_t step,
                   Cut& best) const {
        const auto bitsOf = [this](const SymbolCounts& counts) { return counts.symbols == 0 ? 0 : BlockBits(counts); };
        SymbolCounts left;
        for (std::size_t i = 0; i < lo; ++i) left.Add(both[i]);
        for (std::size_t at = lo; at <= hi; at += step) {
            const std::uint64_t bits = bitsOf(left) + bitsOf(Without(whole, left));
            if (bits < best.bits) best = {bits, at};
            for (std::size_t i = at; i < std::min(at + step, both.size()); ++i) left.Add(both[i]);
        }
    }

    // A block to parse: segment offsets [from, to), after `fixed` carried
    // tokens from `first` on; the counts of those and of all its tokens.
    struct PlannedBlock {
        std::uint32_t from, to;
        std::size_t first, fixed;
        SymbolCounts prefix, counts;
    };

    std::vector<PlannedBlock> Plan(const std::vector<std::size_t>& cuts) const {
        std::vector<PlannedBlock> plan;
        std::uint32_t from = 0;
        std::size_t token = 0;
        for (std::size_t cut : cuts) {
            PlannedBlock block{from, from, token, 0, {}, {}};
            for (; token < std::min(cut, carried_.size()); ++token) block.prefix.Add(carried_[token]);
            block.fixed = token - block.first;
            block.counts = block.prefix;
            for (; token < cut; ++token) {
                block.counts.Add(TokenAt(token));
                block.to += Covered(TokenAt(token));
            }
            from = block.to;
            plan.push_back(block);
        }
        return plan;
    }

    // Parses segment offsets [from, to) into `block_` under the codes of
    // `counts`, the counts of the block's tokens so far.
    void ParseBlock(std::uint32_t from, std::uint32_t to, const SymbolCounts& counts) {
        block_.clear();
        if (from == to) return;
        Iterate(from, to, Costs::Exact(counts, core_.params), BlockPasses, block_);
        if (effort_.secondStarts) {
            StartAgain(from, to, DearerMatchCosts(block_), DearerMatchPasses, block_);
            StartAgain(from, to, Costs::Estimated(Counted(block_), core_.params.np), FreshStartPasses, block_);
        }
        Restart(from, to, BlockPasses, block_);
    }

    // The counts of `tokens` after those of the carried tokens their block
    // begins with.
    SymbolCounts Counted(const std::vector<Token>& tokens) const {
        SymbolCounts counts = prefix_;
        for (const Token& t : tokens) counts.Add(t);
        return counts;
    }

    void Write(const std::vector<Token>& tokens) {
        for (std::size_t at = 0; at < tokens.size(); at += MaxBlockSymbols) {
            const std::size_t count = std::min<std::size_t>(MaxBlockSymbols, tokens.size() - at);
            WriteBlock(tokens.data() + at, count, core_.params, core_.output, TableSearch::Thorough);
        }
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
                counts.Add(Token::Match(c.length, c.distance));
                i += c.length;
            } else {
                counts.Add(Token::Literal(data[i]));
                ++i;
            }
        }
        return counts;
    }

    EncoderCore& core_;
    const int restarts_;
    const Effort effort_;
    std::uint32_t begin_ = 0;           // the segment's first input position
    std::vector<std::uint32_t> first_;  // each offset's first candidate
    std::vector<Candidate> candidates_;
    std::vector<std::int32_t> price_;  // the cheapest path's price to each offset
    std::vector<std::uint32_t> step_;  // how the cheapest path reaches each offset
    std::vector<Token> trial_;
    std::vector<Token> restart_;
    std::vector<Token> segment_;
    std::vector<Token> block_;
    std::vector<Token> held_;     // the block parsed last, not yet written
    std::vector<Token> carried_;  // the last block of the segment before
    std::vector<Token> next_;     // this segment's last block, to carry on; sized to fit
    SymbolCounts prefix_;         // the counts of the carried tokens the block parsed begins with
    SymbolCounts previous_;
    bool havePrevious_ = false;
};

}  // namespace

void ParseOptimal(EncoderCore& core, int restarts) { OptimalParser(core, restarts).Run(); }

}  // namespace lha

#include "lha/codec/block_writer.h"

#include <algorithm>

#include "lha/codec/huffman_lengths.h"

namespace lha {
namespace {

using namespace static_huffman;

// A T symbol with its extra bits, as the C table is sent.
struct LengthItem {
    std::uint8_t symbol;
    std::uint16_t extra;
    std::uint8_t extraBits;
};

// The number of entries up to the last non-zero length, 0 if there is none. Trailing zeros need
// not be sent, because the count field tells where the table ends.
int LastUsed(const std::uint8_t* lengths, int count) {
    while (count > 0 && lengths[count - 1] == 0) --count;
    return count;
}

// The T symbol for a run of `k` zeros: 0 sends one, 1 sends 3 to 18, 2 sends 20 to 531.
LengthItem ZeroRunItem(int k) {
    // k must be 1, 3 to 18 or 20 to 531. Runs of 2 and 19 have no symbol of their own and must be
    // split by the caller.
    if (k == 1) return {0, 0, 0};
    if (k <= 18) return {1, static_cast<std::uint16_t>(k - 3), 4};
    return {2, static_cast<std::uint16_t>(k - 20), 9};
}

// The items of `lengths`: each non-zero length as itself, each run of zeros
// as `zeroRun` splits it. False where `zeroRun` cannot.
template <class ZeroRun>
bool ToItems(const std::uint8_t* lengths, int count, std::vector<LengthItem>& items, ZeroRun zeroRun) {
    for (int i = 0; i < count;) {
        if (lengths[i] != 0) {
            // Symbols 0 to 2 stand for zero runs, so a length is sent 2 higher: length 16 becomes
            // symbol 18.
            items.push_back({static_cast<std::uint8_t>(lengths[i] + 2), 0, 0});
            ++i;
            continue;
        }
        int run = 0;
        while (i + run < count && lengths[i + run] == 0) ++run;
        i += run;
        if (!zeroRun(run, items)) return false;
    }
    return true;
}

std::vector<LengthItem> LengthItems(const std::uint8_t* lengths, int count) {
    std::vector<LengthItem> items;
    ToItems(lengths, count, items, [](int run, std::vector<LengthItem>& out) {
        while (run > 0) {
            if (run <= 2) {
                out.push_back(ZeroRunItem(1));
                --run;
            } else if (run <= 18) {
                out.push_back(ZeroRunItem(run));
                run = 0;
            } else if (run == 19) {
                // 19 falls between the two run symbols, so it goes out as 1 + 18.
                out.push_back(ZeroRunItem(1));
                out.push_back(ZeroRunItem(18));
                run = 0;
            } else {
                const int take = std::min(run, 531);
                out.push_back(ZeroRunItem(take));
                run -= take;
            }
        }
        return true;
    });
    return items;
}

// Bits of one length in the T and P tables.
int LengthFieldBits(int length) { return length <= 6 ? 3 : length - 3; }

void PutLength(BitWriter& out, int length) {
    if (length <= 6) {
        out.Put(static_cast<std::uint32_t>(length), 3);
    } else {
        // 111, then length - 7 ones, then a zero.
        out.Put(((1u << (length - 4)) - 1) << 1, length - 3);
    }
}

// Counts the zeros directly after the third length, at most 3 so that the number fits its two-bit
// field.
int TSkip(const std::uint8_t* lengths, int count) {
    int skip = 0;
    while (skip < 3 && 3 + skip < count && lengths[3 + skip] == 0) ++skip;
    return skip;
}

// The one symbol a table of one used symbol (or none) names, or -1.
int OnlySymbol(const std::uint32_t* freq, int size) {
    int only = 0;
    int used = 0;
    for (int i = 0; i < size; ++i)
        if (freq[i] != 0) ++used, only = i;
    // With no symbol used the result is 0, so an empty table is sent in the same short form as a
    // table of one symbol.
    return used <= 1 ? only : -1;
}

// Counts the bits PutLengthTable writes for the same arguments; a change to one needs the same
// change in the other. For lengths 2, 2, 0, 0, 0, 2, 2 with a 5-bit count and the skip, two zeros
// are skipped: 5 for the count, 5 * 3 for the lengths left and 2 for the skip make 22.
std::uint64_t LengthTableBits(const std::uint8_t* lengths, const std::uint32_t* freq, int size, int countBits,
                              bool hasSkip) {
    if (OnlySymbol(freq, size) >= 0) return 2 * static_cast<std::uint64_t>(countBits);
    const int count = LastUsed(lengths, size);
    std::uint64_t bits = countBits;
    const int skip = hasSkip && count >= 3 ? TSkip(lengths, count) : 0;
    for (int i = 0; i < count; ++i) {
        if (i >= 3 && i < 3 + skip) continue;
        bits += LengthFieldBits(lengths[i]);
    }
    return bits + (hasSkip && count >= 3 ? 2 : 0);
}

void PutLengthTable(BitWriter& out, const std::uint8_t* lengths, const std::uint32_t* freq, int size, int countBits,
                    bool hasSkip) {
    if (const int only = OnlySymbol(freq, size); only >= 0) {
        // A count of zero tells the reader that the next field names the only symbol, which then
        // needs no lengths.
        out.Put(0, countBits);
        out.Put(static_cast<std::uint32_t>(only), countBits);
        return;
    }
    const int count = LastUsed(lengths, size);
    out.Put(static_cast<std::uint32_t>(count), countBits);
    for (int i = 0; i < count;) {
        PutLength(out, lengths[i++]);
        // The skip field follows the third length even when the table ends there, as the reader
        // takes two bits at that point regardless.
        if (hasSkip && i == 3) {
            const int skip = TSkip(lengths, count);
            out.Put(static_cast<std::uint32_t>(skip), 2);
            i += skip;
        }
    }
}

// The code lengths of the C alphabet. A single used symbol gets a partner of
// length 1 too: some readers mishandle a block whose only C code is empty.
void CodeLengths(const SymbolCounts& counts, int maxLength, std::uint8_t* lengths) {
    LimitedLengths(counts.c.data(), NC, maxLength, lengths);
    int used = 0;
    int only = 0;
    for (int i = 0; i < NC; ++i)
        if (counts.c[i] != 0) ++used, only = i;
    if (used == 1) {
        lengths[only] = 1;
        lengths[only == 0 ? 1 : 0] = 1;
    }
}

int UsedSymbols(const std::uint32_t* freq, int size) {
    int used = 0;
    for (int i = 0; i < size; ++i) used += freq[i] != 0;
    return used;
}

int LongestZeroRun(const std::uint8_t* lengths, int count) {
    int longest = 0;
    for (int i = 0, run = 0; i < count; ++i) {
        run = lengths[i] == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// The zero runs of `lengths` split into the T symbols that cost least under
// the T code `t`, using only symbols that code has.
std::vector<LengthItem> CheapestItems(const std::uint8_t* lengths, int count, const std::array<std::uint8_t, NT>& t) {
    constexpr int Never = 1 << 20;
    const int single = t[0] != 0 ? t[0] : Never;
    const int shortRun = t[1] != 0 ? t[1] + 4 : Never;
    const int longRun = t[2] != 0 ? t[2] + 9 : Never;
    // cost[r]: the cheapest run of r zeros; take[r]: the zeros its last item sends.
    const int longest = LongestZeroRun(lengths, count);
    std::vector<int> cost(longest + 1, Never);
    std::vector<int> take(longest + 1, 0);
    cost[0] = 0;
    for (int r = 1; r <= longest; ++r) {
        auto consider = [&](int k, int bits) {
            if (k <= r && cost[r - k] + bits < cost[r]) cost[r] = cost[r - k] + bits, take[r] = k;
        };
        consider(1, single);
        for (int k = 3; k <= std::min(18, r); ++k) consider(k, shortRun);
        for (int k = 20; k <= std::min(531, r); ++k) consider(k, longRun);
    }
    std::vector<LengthItem> items;
    const bool possible = ToItems(lengths, count, items, [&](int run, std::vector<LengthItem>& out) {
        if (cost[run] >= Never) return false;
        const std::size_t first = out.size();
        for (int r = run; r > 0; r -= take[r]) out.push_back(ZeroRunItem(take[r]));
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        return true;
    });
    return possible ? items : LengthItems(lengths, count);
}

struct Tables {
    BlockCode code;
    std::vector<LengthItem> items;
    std::array<std::uint8_t, NT> t{};
    std::array<std::uint32_t, NT> tFreq{};
    int cCount = 0;
};

std::uint64_t SymbolBits(const SymbolCounts& counts, const BlockCode& code, const Params& params) {
    std::uint64_t bits = 0;
    for (int s = 0; s < NC; ++s) bits += static_cast<std::uint64_t>(counts.c[s]) * code.c[s];
    for (int p = 0; p < params.np; ++p)
        bits += static_cast<std::uint64_t>(counts.p[p]) * (code.p[p] + (p > 1 ? p - 1 : 0));
    return bits;
}

std::uint64_t PTableBits(const SymbolCounts& counts, const BlockCode& code, const Params& params) {
    return LengthTableBits(code.p.data(), counts.p.data(), params.np, params.pBits, false);
}

// Designs the T code for `tables.items`; returns the bits of the T and C tables.
std::uint64_t CodeItems(Tables& tables, int maxT) {
    tables.tFreq.fill(0);
    for (const LengthItem& item : tables.items) ++tables.tFreq[item.symbol];
    LimitedLengths(tables.tFreq.data(), NT, maxT, tables.t.data());
    std::uint64_t bits = LengthTableBits(tables.t.data(), tables.tFreq.data(), NT, TCountBits, true) + CCountBits;
    for (const LengthItem& item : tables.items) bits += tables.t[item.symbol] + item.extraBits;
    return bits;
}

Tables Design(const SymbolCounts& counts, const Params& params) {
    Tables tables;
    BlockCode& code = tables.code;
    CodeLengths(counts, 16, code.c.data());
    LimitedLengths(counts.p.data(), params.np, 16, code.p.data());
    tables.cCount = LastUsed(code.c.data(), NC);
    tables.items = LengthItems(code.c.data(), tables.cCount);
    code.bits = 16 + CodeItems(tables, 16) + PTableBits(counts, code, params) + SymbolBits(counts, code, params);
    return tables;
}

// What sending each length 1..16 in a P or T table costs.
std::array<int, 17> FieldCosts() {
    std::array<int, 17> cost{};
    for (int length = 1; length <= 16; ++length) cost[length] = LengthFieldBits(length);
    return cost;
}

// The T code for `tables.items` that costs least with the T table; returns
// the bits of the T and C tables.
std::uint64_t CostedItems(Tables& tables) {
    static const std::array<int, 17> fieldCost = FieldCosts();
    tables.tFreq.fill(0);
    for (const LengthItem& item : tables.items) ++tables.tFreq[item.symbol];
    CostedLengths(tables.tFreq.data(), NT, 16, fieldCost.data(), tables.t.data());
    std::uint64_t bits = LengthTableBits(tables.t.data(), tables.tFreq.data(), NT, TCountBits, true) + CCountBits;
    for (const LengthItem& item : tables.items) bits += tables.t[item.symbol] + item.extraBits;
    return bits;
}

// What each C length costs in the C table under the T code `t`; a length
// the T code lacks, about what adding it to the T code would.
std::array<int, 17> CLengthCosts(const std::array<std::uint8_t, NT>& t) {
    const int longest = *std::max_element(t.begin(), t.end());
    std::array<int, 17> cost{};
    for (int length = 1; length <= 16; ++length) {
        const int symbol = length + 2;
        cost[length] = t[symbol] != 0 ? t[symbol] : longest + 1 + LengthFieldBits(longest + 1);
    }
    return cost;
}

// The P lengths that cost least with the P table's fields.
void DesignP(const SymbolCounts& counts, const Params& params, BlockCode& code) {
    static const std::array<int, 17> fieldCost = FieldCosts();
    CostedLengths(counts.p.data(), params.np, 16, fieldCost.data(), code.p.data());
}

// What a length for each unused C symbol saves in the C table under the T
// code `t`: in a run of one or two zeros, each is a T symbol of its own.
std::array<int, NC> SpareGains(const SymbolCounts& counts, const std::array<std::uint8_t, NT>& t) {
    constexpr int ShortestRun = 3;  // sent as one T symbol
    std::array<int, NC> gain{};
    int sent = NC;
    while (sent > 0 && counts.c[sent - 1] == 0) --sent;
    for (int i = 0; i < sent;) {
        int run = 0;
        while (counts.c[i + run] == 0) ++run;
        if (run < ShortestRun)
            for (int k = i; k < i + run; ++k) gain[k] = t[0];
        i += run + 1;
    }
    return gain;
}

// The C lengths for the T code that sends them and the T code for the C
// lengths, in turns; each turn is the best for the other's choice, and the
// smallest block found is kept.
void RefineCT(const SymbolCounts& counts, const Params& params, Tables& best) {
    constexpr int Turns = 3;
    if (UsedSymbols(counts.c.data(), NC) < 2) return;
    Tables tables = best;
    BlockCode& code = tables.code;
    for (int turn = 0; turn < Turns; ++turn) {
        const std::array<int, 17> cCost = CLengthCosts(tables.t);
        const std::array<int, NC> spareGain = SpareGains(counts, tables.t);
        CostedLengths(counts.c.data(), NC, 16, cCost.data(), code.c.data(), spareGain.data());
        tables.cCount = LastUsed(code.c.data(), NC);
        tables.items = CheapestItems(code.c.data(), tables.cCount, tables.t);
        CostedItems(tables);
        tables.items = CheapestItems(code.c.data(), tables.cCount, tables.t);
        const std::uint64_t bits =
            16 + CostedItems(tables) + PTableBits(counts, code, params) + SymbolBits(counts, code, params);
        if (bits < best.code.bits) {
            best = tables;
            best.code.bits = bits;
        }
    }
}

// Design, also trying shorter length limits (fewer distinct lengths make a
// cheaper T code) and the cheapest splits of the zero runs.
Tables DesignThorough(const SymbolCounts& counts, const Params& params) {
    constexpr int Rounds = 3;
    Tables best = Design(counts, params);
    BlockCode pCode = best.code;
    DesignP(counts, params, pCode);
    const auto pBits = [&](const BlockCode& code) {
        return PTableBits(counts, code, params) + SymbolBits(counts, code, params);
    };
    pCode.bits = best.code.bits - pBits(best.code) + pBits(pCode);
    best.code = pCode;
    const int usedC = UsedSymbols(counts.c.data(), NC);
    for (int maxC = 16; maxC >= 7 && (1 << maxC) >= usedC; --maxC) {
        Tables tables;
        BlockCode& code = tables.code;
        CodeLengths(counts, maxC, code.c.data());
        code.p = pCode.p;
        const std::uint64_t fixedBits = 16 + PTableBits(counts, code, params) + SymbolBits(counts, code, params);
        if (fixedBits >= best.code.bits) continue;
        tables.cCount = LastUsed(code.c.data(), NC);
        tables.items = LengthItems(code.c.data(), tables.cCount);
        for (int round = 0; round < Rounds; ++round) {
            for (int maxT = 16; maxT >= 5; --maxT) {
                const std::uint64_t bits = fixedBits + CodeItems(tables, maxT);
                if (bits < best.code.bits) {
                    best = tables;
                    best.code.bits = bits;
                }
            }
            CodeItems(tables, 16);
            tables.items = CheapestItems(code.c.data(), tables.cCount, tables.t);
        }
    }
    // Lengths chosen for what they cost in the tables as well as in the data.
    RefineCT(counts, params, best);
    return best;
}

}  // namespace

// Gives the lengths and size a block would have under the fast search, without writing anything.
BlockCode DesignBlock(const SymbolCounts& counts, const Params& params) { return Design(counts, params).code; }

BlockCode WriteBlock(const Token* tokens, std::size_t count, const Params& params, BitWriter& out, TableSearch search) {
    SymbolCounts counts;
    for (std::size_t i = 0; i < count; ++i) counts.Add(tokens[i]);
    return WriteBlock(tokens, count, counts, params, out, search);
}

BlockCode WriteBlock(const Token* tokens, std::size_t count, const SymbolCounts& counts, const Params& params,
                     BitWriter& out, TableSearch search) {
    const Tables tables = search == TableSearch::Thorough ? DesignThorough(counts, params) : Design(counts, params);
    std::array<std::uint16_t, NT> tCodes{};
    std::array<std::uint16_t, NC> cCodes{};
    std::array<std::uint16_t, 18> pCodes{};
    CanonicalCodes(tables.t.data(), NT, tCodes.data());
    CanonicalCodes(tables.code.c.data(), NC, cCodes.data());
    CanonicalCodes(tables.code.p.data(), params.np, pCodes.data());

    out.Put(static_cast<std::uint32_t>(count), 16);
    PutLengthTable(out, tables.t.data(), tables.tFreq.data(), NT, TCountBits, true);
    out.Put(static_cast<std::uint32_t>(tables.cCount), CCountBits);
    for (const LengthItem& item : tables.items) {
        out.Put(tCodes[item.symbol], tables.t[item.symbol]);
        out.Put(item.extra, item.extraBits);
    }
    PutLengthTable(out, tables.code.p.data(), counts.p.data(), params.np, params.pBits, false);

    const std::uint8_t* cLengths = tables.code.c.data();
    const std::uint8_t* pLengths = tables.code.p.data();
    // A token goes out in one piece, at most 16 bits of its C code and
    // 16 + 15 of a match's position code and extra bits, chosen without
    // a branch: literals and matches alternate at random.
    for (std::size_t i = 0; i < count; ++i) {
        const Token& t = tokens[i];
        const int c = CodeOf(t);
        const bool match = t.length != 0;
        const std::uint32_t distance = match ? t.distance() : 1;
        const int p = PositionCode(distance);
        const int extraBits = p > 1 ? p - 1 : 0;
        const std::uint32_t extra = (distance - 1) & ((1u << extraBits) - 1);
        const int positionBits = match ? pLengths[p] + extraBits : 0;
        const std::uint64_t position = match ? std::uint64_t{pCodes[p]} << extraBits | extra : 0;
        out.Put(std::uint64_t{cCodes[c]} << positionBits | position, cLengths[c] + positionBits);
    }
    return tables.code;
}

}  // namespace lha

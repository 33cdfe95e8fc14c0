#pragma once
// What both parsers share: the input, the match finder, the block being
// collected and the bit output.
#include <cstdint>
#include <vector>

#include "lha/codec/bit_writer.h"
#include "lha/codec/block_writer.h"
#include "lha/codec/input_window.h"
#include "lha/codec/match_finder.h"
#include "lha/codec/static_huffman_format.h"

namespace lha {

class EncoderCore {
public:
    // `shortest` is the shortest match length the parser wants found: 3 or
    // 4. Over `size` bytes in memory, followed by InputWindow::Slack zero
    // bytes, to be coded from `from` on: the finder's tables need hold no
    // more positions than these.
    EncoderCore(int dictionaryBits, int shortest, bool nearest3, const std::uint8_t* bytes, std::uint32_t from,
                std::uint32_t size, ByteSink& out);

    const static_huffman::Params params;
    InputWindow input;
    MatchFinder finder;
    BitWriter output;

    std::uint32_t pos = 0;         // next byte to code
    std::uint32_t nextInsert = 0;  // every position before this is in the finder

    // Readies the finder for the input; false once everything has been coded.
    bool Advance();
    // Where the tokens of this round end: all the input is at hand, so at its end.
    std::uint32_t Stop() const { return input.end(); }
    // Bytes a match at `p` may cover.
    std::uint32_t Room(std::uint32_t p) const {
        const std::uint32_t left = input.end() - p;
        return left < static_cast<std::uint32_t>(static_huffman::MaxMatch) ? left : static_huffman::MaxMatch;
    }
    // Puts the positions before `upTo` into the finder.
    void InsertUpTo(std::uint32_t upTo) {
        if (upTo > InsertEnd()) upTo = InsertEnd();
        if (nextInsert >= upTo) return;
        finder.InsertRange(input.data(), nextInsert, upTo);
        nextInsert = upTo;
    }
    // The finder's EachLonger at `p` above `floor`; afterwards every
    // position up to `p` is in the finder. The common case, `p` next to
    // insert, hashes it once.
    template <typename Consider>
    [[gnu::always_inline]] void SearchAt(std::uint32_t p, int probes, std::uint32_t floor, Consider consider) {
        if (nextInsert != p) InsertUpTo(p);
        if (nextInsert == p && p < InsertEnd()) {
            finder.EachLonger<true>(input.data(), p, Room(p), probes, floor, consider);
            ++nextInsert;
            return;
        }
        finder.EachLonger<false>(input.data(), p, Room(p), probes, floor, consider);
        InsertUpTo(p + 1);
    }

private:
    // Positions from here on lack the bytes their hashes read; kept, as it
    // is asked for at every position searched.
    std::uint32_t InsertEnd() const { return insertEnd_; }
    std::uint32_t insertEnd_ = 0;
};

// Fast parsing: hash chains and one-step lazy matching, fixed-size blocks.
void ParseLazy(EncoderCore& core);
// Optimal parsing: shortest paths over the match candidates under costs
// from the previous parse, block by block.
void ParseOptimal(EncoderCore& core, int restarts);

}  // namespace lha

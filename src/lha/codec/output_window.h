#pragma once
// The decoders' history and output: a flat buffer holding the last `window`
// bytes before the part not yet delivered, so that a match is copied without
// wrapping. Output goes to the sink in large blocks; memory is the window
// plus one block, whatever the member size.
#include <cstdint>
#include <cstring>
#include <memory>

#include "lha/codec/codec.h"

namespace lha {

class OutputWindow {
public:
    static constexpr std::size_t MaxMatch = 256;

    // The history before the first byte reads as `fill`.
    OutputWindow(ByteSink& out, std::size_t window, std::uint64_t total, std::uint8_t fill = 0x20);
    OutputWindow(const OutputWindow&) = delete;
    OutputWindow& operator=(const OutputWindow&) = delete;

    // Sets the history byte `distance` (1..window) back from the first output byte.
    void SetHistory(std::size_t distance, std::uint8_t value) {
        start()[-static_cast<std::ptrdiff_t>(distance)] = value;
    }

    // True when every byte has been produced and delivered. Otherwise makes
    // room for at least one more match of up to MaxMatch bytes.
    bool Finished() {
        if (pos_ < stop_) return false;
        return Advance();
    }
    void Literal(std::uint8_t value) { *pos_++ = value; }
    // Copies `length` (1..MaxMatch) bytes from `distance` (1..window) back;
    // at the end of the output the copy is cut short.
    void Match(std::size_t distance, std::size_t length) {
        if (lastBlock_ && length > static_cast<std::size_t>(stop_ - pos_)) length = stop_ - pos_;
        Copy(pos_, distance, length);
    }

    // For a tight loop: bytes may be written at Position() up to Stop(), a
    // match only while a whole longest match fits before Stop().
    std::uint8_t* Position() const { return pos_; }
    std::uint8_t* Stop() const { return stop_; }
    void SetPosition(std::uint8_t* pos) { pos_ = pos; }
    // Copies in whole pieces, up to 15 bytes past the end, into the slack
    // at the buffer's end.
    static void Copy(std::uint8_t*& pos, std::size_t distance, std::size_t length) {
        std::uint8_t* to = pos;
        const std::uint8_t* from = to - distance;
        pos += length;
        if (distance >= 16) {
            do {
                std::memcpy(to, from, 16);
                to += 16;
                from += 16;
            } while (to < pos);
            return;
        }
        if (distance < 8) {
            // The first eight bytes one by one; beyond them the pattern repeats
            // from a whole number of periods back that is eight or more.
            for (int i = 0; i < 8; ++i) to[i] = from[i];
            to += 8;
            from = to - PeriodsOfEight[distance];
        }
        do {
            std::memcpy(to, from, 8);
            to += 8;
            from += 8;
        } while (to < pos);
    }
    // Either `count` bytes copied from `distance` back or, for a literal,
    // the `count` (1 or 2) bytes of `literals`, taking the same steps for
    // both: a literal copies from FarBack back and writes its bytes over the
    // copy. Writes up to 32 bytes; the window must be FarBack or more.
    static constexpr std::uint32_t FarBack = 256;  // far enough that those bytes are surely stored by now
    // `literal` is all ones or 0: the choices are made by masks, as a
    // compiler would turn them back into a branch.
    static void Put(std::uint8_t*& pos, std::uint32_t literal, std::uint16_t literals, std::uint32_t distance,
                    std::uint32_t count) {
        distance = (FarBack & literal) | (distance & ~literal);
        if (distance < 16 || count > 32) {
            Copy(pos, distance, count);
            return;
        }
        const std::uint8_t* from = pos - distance;
        std::uint16_t first;
        std::memcpy(&first, from, 2);
        first = static_cast<std::uint16_t>((literals & literal) | (first & ~literal));
        std::memcpy(pos, from, 16);
        std::memcpy(pos + 16, from + 16, 16);
        std::memcpy(pos, &first, 2);
        pos += count;
    }
    std::uint64_t Produced() const { return delivered_ + (pos_ - start()); }

private:
    // The least multiple of each distance below eight that is eight or more.
    static constexpr std::uint8_t PeriodsOfEight[8] = {0, 8, 8, 9, 8, 10, 12, 14};

    std::uint8_t* start() const { return buffer_.get() + window_; }
    bool Advance();
    void Deliver(bool keepHistory);

    ByteSink& out_;
    std::size_t window_;
    std::size_t block_;  // bytes delivered at a time, at most
    std::uint64_t total_;
    std::uint64_t delivered_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint8_t* pos_;
    std::uint8_t* stop_;  // where the next block boundary or the end of the output lies
    bool lastBlock_ = false;
};

}  // namespace lha

#pragma once
// MSB-first bit output to a sink, buffered, that refuses to deliver more than
// `limit` bytes in all: once the output would pass it, Exceeded() turns true
// and nothing more reaches the sink.
#include <cstdint>
#include <cstring>
#include <memory>

#include "lha/codec/codec.h"

namespace lha {

class BitWriter {
public:
    // Bits are gathered `flushAt` bytes at a time (a short output needs little room).
    static constexpr std::size_t DefaultFlushAt = 1 << 16;
    BitWriter(ByteSink& out, std::uint64_t limit, std::size_t flushAt = DefaultFlushAt);

    // n is 0..56; value holds no bits above them.
    void Put(std::uint64_t value, int n) {
        bits_ = (bits_ << n) | value;
        count_ += n;
        // The whole bytes go out as one big-endian word, without a test;
        // the bytes past them are written over by the next Put.
        const std::uint64_t word = __builtin_bswap64(bits_ << ((64 - count_) & 63));
        std::memcpy(buffer_.get() + size_, &word, 8);
        size_ += static_cast<std::size_t>(count_ >> 3);
        count_ &= 7;
        if (size_ >= flushAt_) Deliver();
    }
    // Puts `bits` bits of MSB-first `data`.
    void PutBits(const std::uint8_t* data, std::uint64_t bits);
    std::uint64_t BitsWritten() const { return 8 * (delivered_ + size_) + static_cast<std::uint64_t>(count_); }
    // Pads the last byte with zero bits and delivers the rest.
    void Finish();
    bool Exceeded() const { return exceeded_ || BytesWritten() > limit_; }
    std::uint64_t BytesWritten() const { return delivered_ + size_; }

private:
    void Deliver();

    ByteSink& out_;
    std::uint64_t limit_;
    std::size_t flushAt_;
    std::uint64_t delivered_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t size_ = 0;
    std::uint64_t bits_ = 0;  // the last count_ bits are pending
    int count_ = 0;           // below 8 between calls
    bool exceeded_ = false;
};

}  // namespace lha

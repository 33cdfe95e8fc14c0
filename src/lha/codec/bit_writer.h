#pragma once
// MSB-first bit output to a sink, buffered, that refuses to deliver more than
// `limit` bytes in all: once the output would pass it, Exceeded() turns true
// and nothing more reaches the sink.
#include <cstdint>
#include <memory>

#include "lha/codec/codec.h"

namespace lha {

class BitWriter {
public:
    BitWriter(ByteSink& out, std::uint64_t limit);

    // n is 0..32; value holds no bits above them.
    void Put(std::uint32_t value, int n) {
        bits_ = (bits_ << n) | value;
        count_ += n;
        if (count_ >= 32) {
            count_ -= 32;
            const std::uint32_t word = static_cast<std::uint32_t>(bits_ >> count_);
            std::uint8_t* p = buffer_.get() + size_;
            p[0] = static_cast<std::uint8_t>(word >> 24);
            p[1] = static_cast<std::uint8_t>(word >> 16);
            p[2] = static_cast<std::uint8_t>(word >> 8);
            p[3] = static_cast<std::uint8_t>(word);
            size_ += 4;
            if (size_ >= FlushAt) Deliver();
        }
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

    static constexpr std::size_t FlushAt = 1 << 16;
    ByteSink& out_;
    std::uint64_t limit_;
    std::uint64_t delivered_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t size_ = 0;
    std::uint64_t bits_ = 0;  // the last count_ bits are pending
    int count_ = 0;
    bool exceeded_ = false;
};

}  // namespace lha

#pragma once
// MSB-first bit output to a sink, buffered, that refuses to deliver more than
// `limit` bytes in all: once the output would pass it, Exceeded() turns true
// and nothing more reaches the sink.
#include <cstdint>
#include <vector>

#include "lha/codec/codec.h"

namespace lha {

class BitWriter {
public:
    BitWriter(ByteSink& out, std::uint64_t limit);

    // n is 0..32; value holds no bits above them.
    void Put(std::uint32_t value, int n) {
        bits_ = (bits_ << n) | value;
        count_ += n;
        if (count_ >= 32) Spill();
    }
    // Pads the last byte with zero bits and delivers the rest.
    void Finish();
    bool Exceeded() const { return exceeded_ || BytesWritten() > limit_; }
    std::uint64_t BytesWritten() const { return delivered_ + buffer_.size(); }
    // Bits put so far.
    std::uint64_t BitCount() const { return BytesWritten() * 8 + count_; }

private:
    void Spill() {
        while (count_ >= 8) {
            count_ -= 8;
            buffer_.push_back(static_cast<std::uint8_t>(bits_ >> count_));
        }
        if (buffer_.size() >= kFlushAt) Deliver();
    }
    void Deliver();

    static constexpr std::size_t kFlushAt = 1 << 16;
    ByteSink& out_;
    std::uint64_t limit_;
    std::uint64_t delivered_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    bool exceeded_ = false;
};

}  // namespace lha

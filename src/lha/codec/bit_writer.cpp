#include "lha/codec/bit_writer.h"

namespace lha {

BitWriter::BitWriter(ByteSink& out, std::uint64_t limit)
    : out_(out), limit_(limit), buffer_(new std::uint8_t[FlushAt + 8]) {}

void BitWriter::Deliver() {
    if (size_ == 0) return;
    if (exceeded_ || delivered_ + size_ > limit_) {
        exceeded_ = true;
    } else {
        out_.Write(buffer_.get(), size_);
    }
    delivered_ += size_;
    size_ = 0;
}

void BitWriter::PutBits(const std::uint8_t* data, std::uint64_t bits) {
    const std::uint64_t whole = bits / 8;
    std::uint64_t i = 0;
    for (; i + 4 <= whole; i += 4)
        Put(std::uint32_t{data[i]} << 24 | std::uint32_t{data[i + 1]} << 16 | std::uint32_t{data[i + 2]} << 8 |
                data[i + 3],
            32);
    for (; i < whole; ++i) Put(data[i], 8);
    const int rest = static_cast<int>(bits % 8);
    if (rest != 0) Put(static_cast<std::uint32_t>(data[whole] >> (8 - rest)), rest);
}

void BitWriter::Finish() {
    if (count_ % 8 != 0) Put(0, 8 - count_ % 8);
    while (count_ >= 8) {
        count_ -= 8;
        buffer_[size_++] = static_cast<std::uint8_t>(bits_ >> count_);
    }
    Deliver();
}

}  // namespace lha

#include "lha/codec/bit_writer.h"

#include <cstring>

namespace lha {

// The eight spare bytes hold the full word Put stores even when `size_` is `flushAt - 1`.
BitWriter::BitWriter(ByteSink& out, std::uint64_t limit, std::size_t flushAt)
    : out_(out), limit_(limit), flushAt_(flushAt), buffer_(new std::uint8_t[flushAt + 8]) {}

// Counts bytes even when they are withheld, so BytesWritten still reports the full size after the
// limit is passed.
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
    // Seven bytes at a time, read as a big-endian word of eight.
    for (; i + 8 <= whole; i += 7) {
        std::uint64_t word;
        std::memcpy(&word, data + i, 8);
        // The shift drops the eighth byte, which the next round loads again; 56 bits is the most
        // Put accepts.
        Put(__builtin_bswap64(word) >> 8, 56);
    }
    for (; i < whole; ++i) Put(data[i], 8);
    const int rest = static_cast<int>(bits % 8);
    if (rest != 0) Put(static_cast<std::uint32_t>(data[whole] >> (8 - rest)), rest);
}

void BitWriter::Finish() {
    // Three pending bits get five zeros.
    if (count_ != 0) Put(0, 8 - count_);
    Deliver();
}

}  // namespace lha

#include "lha/codec/bit_writer.h"

namespace lha {

BitWriter::BitWriter(ByteSink& out, std::uint64_t limit) : out_(out), limit_(limit) { buffer_.reserve(kFlushAt + 8); }

void BitWriter::Deliver() {
    if (buffer_.empty()) return;
    if (exceeded_ || delivered_ + buffer_.size() > limit_) {
        exceeded_ = true;
    } else {
        out_.Write(buffer_.data(), buffer_.size());
    }
    delivered_ += buffer_.size();
    buffer_.clear();
}

void BitWriter::Finish() {
    if (count_ % 8 != 0) Put(0, 8 - count_ % 8);
    Spill();
    Deliver();
}

}  // namespace lha

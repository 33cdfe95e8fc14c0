#include "lha/codec/bit_reader.h"

#include <algorithm>

namespace lha {
namespace {
constexpr std::size_t BlockSize = 1 << 16;
}

BitReader::BitReader(ByteSource& in, std::uint64_t packedSize)
    : in_(in),
      unread_(packedSize),
      buffer_(new std::uint8_t[std::min<std::uint64_t>(packedSize, BlockSize)]),  // a short member needs less
      next_(buffer_.get()),
      end_(next_) {}

bool BitReader::FetchBlock() {
    if (unread_ == 0) return false;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(unread_, BlockSize));
    std::size_t got = 0;
    while (got < want) {
        std::size_t n = in_.Read(buffer_.get() + got, want - got);
        if (n == 0) break;
        got += n;
    }
    // A source that ends early is as good as a shorter member: zero bits follow.
    unread_ = got < want ? 0 : unread_ - got;
    next_ = buffer_.get();
    end_ = next_ + got;
    return got > 0;
}

void BitReader::RefillSlowly() {
    while (count_ < 56) {  // ends at 56..63: the fast path shifts by the count
        if (next_ == end_ && !FetchBlock()) {
            // Zero bits beyond the end; the count stops growing once overrun is certain.
            if (padBits_ < (1u << 20)) padBits_ += 8;
        } else {
            bits_ |= static_cast<std::uint64_t>(*next_++) << (56 - count_);
        }
        count_ += 8;
    }
}

}  // namespace lha

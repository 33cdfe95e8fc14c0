#pragma once
// How the decoder fuzz targets read their input: a selector byte, three
// bytes of original size, then the packed data, served in pieces whose size
// the selector also picks, so that every refill path is exercised.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "lha/codec/codec.h"

namespace fuzz {

constexpr std::size_t kHeader = 4;
constexpr std::uint64_t kMaxOriginal = 1 << 20;  // keeps each run short

class PieceSource : public lha::ByteSource {
public:
    PieceSource(const std::uint8_t* data, std::size_t size, std::size_t piece)
        : data_(data), size_(size), piece_(piece) {}
    std::size_t Read(std::uint8_t* out, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, size_ - pos_});
        std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t piece_;
};

// Checks what the sink gets: never more than the original size.
class BoundedSink : public lha::ByteSink {
public:
    explicit BoundedSink(std::uint64_t limit) : limit_(limit) {}
    void Write(const std::uint8_t* data, std::size_t size) override {
        if (size > 0) sum_ += data[0] + data[size - 1];  // touches the bytes, for the sanitizers
        written += size;
        if (written > limit_) std::abort();
    }
    std::uint64_t written = 0;

private:
    std::uint64_t limit_;
    unsigned sum_ = 0;
};

// Decodes the input with one of `methods`, chosen by the selector byte.
template <std::size_t N>
int DecodeOne(const std::uint8_t* data, std::size_t size, const std::string_view (&methods)[N]) {
    if (size < kHeader) return 0;
    const std::string_view method = methods[data[0] % N];
    const std::size_t pieces[] = {1, 7, 4096, SIZE_MAX};
    const std::size_t piece = pieces[(data[0] / N) % 4];
    const std::uint64_t original = (data[1] | (data[2] << 8) | (data[3] << 16)) % (kMaxOriginal + 1);
    PieceSource in(data + kHeader, size - kHeader, piece);
    BoundedSink out(original);
    // The packed size may claim more than there is; the source then ends early.
    const std::uint64_t packed = (data[0] & 0x80) ? size - kHeader + 100 : size - kHeader;
    const lha::Outcome failure = lha::Decode(method, in, packed, original, out);
    if (!failure && out.written != original) std::abort();
    if (failure && failure->kind() == lha::FailureKind::Unsupported) std::abort();
    return 0;
}

}  // namespace fuzz

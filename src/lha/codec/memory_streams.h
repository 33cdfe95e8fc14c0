#pragma once
// Byte streams over memory: a source that reads a buffer held elsewhere and
// a sink that appends to a vector, for coding data that is already loaded.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lha/codec/codec.h"

namespace lha {

class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
    std::size_t Read(std::uint8_t* data, std::size_t size) override {
        const std::size_t n = std::min(size, left_);
        std::memcpy(data, data_, n);
        data_ += n;
        left_ -= n;
        return n;
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

class VectorSink : public ByteSink {
public:
    explicit VectorSink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void Write(const std::uint8_t* data, std::size_t size) override { bytes_.insert(bytes_.end(), data, data + size); }

private:
    std::vector<std::uint8_t>& bytes_;
};

}  // namespace lha

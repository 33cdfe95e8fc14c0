#pragma once
// The encoders' view of the input: a flat buffer with the last window of
// bytes already coded before the parse position, and fresh input after it.
#include <cstdint>
#include <memory>

#include "lha/codec/codec.h"

namespace lha {

class InputWindow {
public:
    static constexpr std::uint32_t Slack = 8;  // readable bytes past the end, for word-wise compares

    // `window` is a power of two; `chunk` the input read ahead of the parse.
    InputWindow(ByteSource& in, std::uint32_t window, std::uint32_t chunk);
    // Over `size` bytes already in memory, followed by Slack zero bytes:
    // all of it at hand at once, nothing copied.
    InputWindow(const std::uint8_t* bytes, std::uint32_t size);
    ~InputWindow();
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    const std::uint8_t* data() const { return data_; }
    std::uint32_t end() const { return end_; }
    bool exhausted() const { return exhausted_; }
    std::uint64_t bytesRead() const { return read_; }

    // Drops input more than a window before `pos` and reads what fits.
    // Returns the shift, a multiple of the window, that positions move down by.
    std::uint32_t Refill(std::uint32_t pos);

private:
    ByteSource* in_;  // none over bytes in memory
    std::uint32_t window_;
    std::uint32_t capacity_;
    std::size_t bufferSize_;  // capacity_ + Slack or more, when a larger spare was taken
    std::unique_ptr<std::uint8_t[]> buffer_;
    const std::uint8_t* data_;  // the buffer's, or the bytes in memory
    std::uint32_t end_ = 0;
    bool exhausted_ = false;
    std::uint64_t read_ = 0;
};

}  // namespace lha

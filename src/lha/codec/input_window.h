#pragma once
// The encoders' view of the input: the bytes of a chunk in memory, the
// window already sent before the parse position and the fresh input after it.
#include <cstdint>

namespace lha {

class InputWindow {
public:
    static constexpr std::uint32_t Slack = 8;  // readable zero bytes past the end, for word-wise compares

    // Over `size` bytes in memory, followed by Slack zero bytes: all of it
    // at hand at once, nothing copied.
    InputWindow(const std::uint8_t* bytes, std::uint32_t size) : data_(bytes), end_(size) {}

    const std::uint8_t* data() const { return data_; }
    std::uint32_t end() const { return end_; }
    // Whether no more input is to come: none ever is, as all of it is here.
    bool exhausted() const { return true; }

private:
    const std::uint8_t* data_;
    std::uint32_t end_;
};

}  // namespace lha

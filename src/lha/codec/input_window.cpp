/*
 * Slides input down in a flat buffer and tops it up until it is full or a read returns zero; the
 * caller must lower its own positions by the returned shift.
 */
#include "lha/codec/input_window.h"

#include <cstring>

namespace lha {

InputWindow::InputWindow(ByteSource& in, std::uint32_t window, std::uint32_t chunk)
    : in_(in),
      window_(window),
      capacity_(2 * window + chunk),
      buffer_(new std::uint8_t[capacity_ + kSlack]) {}  // Refill zeroes the slack past the data

std::uint32_t InputWindow::Refill(std::uint32_t pos) {
    std::uint32_t shift = 0;
    if (pos > window_) {
        // Whole windows leave `pos` modulo the window unchanged: with window 8192, pos 20000 gives
        // shift 8192 and becomes 11808.
        shift = (pos - window_) / window_ * window_;
        std::memmove(buffer_.get(), buffer_.get() + shift, end_ - shift);
        end_ -= shift;
    }
    while (!exhausted_ && end_ < capacity_) {
        const std::size_t got = in_.Read(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) exhausted_ = true;
        end_ += static_cast<std::uint32_t>(got);
        read_ += got;
    }
    std::memset(buffer_.get() + end_, 0, kSlack);
    return shift;
}

}  // namespace lha

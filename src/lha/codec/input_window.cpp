#include "lha/codec/input_window.h"

#include <cstring>

namespace lha {
namespace {

// The buffer of the last window this thread closed, kept for its next one:
// a large file is coded chunk after chunk, and every page of a fresh
// buffer costs a fault and a clearing by the system.
struct SpareBuffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};
thread_local SpareBuffer spare;

// A buffer of at least `size` bytes; `size` becomes its whole size.
std::unique_ptr<std::uint8_t[]> TakeBuffer(std::size_t& size) {
    if (spare.size < size) return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]);
    size = spare.size;
    spare.size = 0;
    return std::move(spare.bytes);
}

}  // namespace

InputWindow::InputWindow(ByteSource& in, std::uint32_t window, std::uint32_t chunk)
    : in_(&in),
      window_(window),
      capacity_(2 * window + chunk),
      bufferSize_(capacity_ + Slack),
      buffer_(TakeBuffer(bufferSize_)),  // Refill zeroes the slack past the data
      data_(buffer_.get()) {}

InputWindow::InputWindow(const std::uint8_t* bytes, std::uint32_t size)
    : in_(nullptr),
      window_(0),
      capacity_(size),
      bufferSize_(0),
      data_(bytes),
      end_(size),
      exhausted_(true),
      read_(size) {}

InputWindow::~InputWindow() {
    // The larger buffer is kept: it serves every window up to its size.
    if (!buffer_ || bufferSize_ <= spare.size) return;
    spare.bytes = std::move(buffer_);
    spare.size = bufferSize_;
}

std::uint32_t InputWindow::Refill(std::uint32_t pos) {
    if (in_ == nullptr) return 0;  // all of it is here, where it stays
    std::uint32_t shift = 0;
    if (pos > window_) {
        shift = (pos - window_) / window_ * window_;
        std::memmove(buffer_.get(), buffer_.get() + shift, end_ - shift);
        end_ -= shift;
    }
    while (!exhausted_ && end_ < capacity_) {
        const std::size_t got = in_->Read(buffer_.get() + end_, capacity_ - end_);
        if (got == 0) exhausted_ = true;
        end_ += static_cast<std::uint32_t>(got);
        read_ += got;
    }
    std::memset(buffer_.get() + end_, 0, Slack);
    return shift;
}

}  // namespace lha

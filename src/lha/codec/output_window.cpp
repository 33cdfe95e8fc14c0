#include "lha/codec/output_window.h"

#include <algorithm>

namespace lha {
namespace {
constexpr std::size_t Block = 1 << 17;
constexpr std::size_t Slack = 16;

// A short member needs no whole block: room for its bytes and some matches
// is enough, and a smaller buffer is quicker to get.
std::size_t BlockFor(std::uint64_t total) {
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(total, 4 * OutputWindow::MaxMatch, Block));
}
}  // namespace

OutputWindow::OutputWindow(ByteSink& out, std::size_t window, std::uint64_t total, std::uint8_t fill)
    : out_(out),
      window_(window),
      block_(BlockFor(total)),
      total_(total),
      buffer_(new std::uint8_t[window + block_ + Slack]) {
    std::memset(buffer_.get(), fill, window);
    pos_ = start();
    stop_ = pos_;
    Advance();
}

void OutputWindow::Deliver(bool keepHistory) {
    const std::size_t size = pos_ - start();
    if (size == 0) return;
    out_.Write(start(), size);
    delivered_ += size;
    if (keepHistory) std::memmove(buffer_.get(), pos_ - window_, window_);
    pos_ = start();
}

bool OutputWindow::Advance() {
    const std::uint64_t left = total_ - Produced();
    if (left == 0) {
        Deliver(false);  // the last bytes: no match will read them again
        stop_ = pos_;
        return true;
    }
    // Keep a whole match's room before the buffer's end unless the output ends sooner.
    if (pos_ + MaxMatch >= start() + block_) Deliver(true);
    const std::size_t room = start() + block_ - MaxMatch - pos_;
    // Only the last block cuts a match short, so an earlier block must end a
    // longest match before the total: a match may cross its stop. When the
    // rest fits within the buffer's end it is the last block.
    lastBlock_ = left <= room + MaxMatch;
    stop_ = pos_ + static_cast<std::size_t>(lastBlock_ ? left : room);
    return false;
}

}  // namespace lha

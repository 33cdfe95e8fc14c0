/*
 * Joins the terminal session, renderer, key decoder and clock into one host. Present remembers the
 * screen and paints it; WaitKey and Sleep both go through Wait, the loop that polls, feeds input
 * to the decoder, repaints after a resize and watches the deadline. Only a pointer to the screen
 * is kept, and Wait and Restore draw from it, so a screen must outlive its use here.
 */
#include "platform/host/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kestrun {
namespace {

constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

int MillisecondsUntil(std::int64_t from, std::int64_t to) {
    // Rounded up, so that the last fraction of a millisecond is slept through instead of polled
    // with a timeout of 0. The cap keeps the value within an int; Wait goes round again for longer
    // waits.
    const std::int64_t wait = (to - from + NanosecondsPerMillisecond - 1) / NanosecondsPerMillisecond;
    return static_cast<int>(std::clamp<std::int64_t>(wait, 0, 60'000));
}

}  // namespace

// Members are initialised in the order the class declares them: the renderer needs the session's
// size and the charset, so both must stay declared before it.
TerminalHost::TerminalHost()
    : charset_(DetectTerminalCharset()),
      renderer_(DetectColourDepth(std::getenv("TERM"), std::getenv("COLORTERM")), session_.size().rows,
                session_.size().columns, charset_),
      decoder_(charset_ == TerminalCharset::Utf8) {}

TerminalHost::~TerminalHost() { Restore(); }

void TerminalHost::Restore() {
    const bool keep = keepLastScreen_ && screen_ != nullptr;
    // Cleared so that the destructor, coming after an early Restore, does not render the screen a
    // second time.
    keepLastScreen_ = false;
    session_.Restore(keep ? renderer_.RenderAsLines(*screen_) : std::string());
}

void TerminalHost::Present(const Screen& screen) {
    // Taken before the comparison, since a resize calls for a repaint even of an unchanged screen.
    const bool resized = TakeResize();
    if (!resized && screen_ == &screen && paintedVersion_ == screen.version()) return;
    screen_ = &screen;
    Paint();
}

std::optional<Key> TerminalHost::WaitKey(int ticks) { return Wait(DeadlineAfter(ticks), true); }

std::uint64_t TerminalHost::Now() { return clock_.Ticks(); }

void TerminalHost::Sleep(int ticks) {
    if (ticks > 0) Wait(DeadlineAfter(ticks), false);
}

void TerminalHost::Bell() { session_.Write("\a"); }

void TerminalHost::Tone(int hertz, int ticks) {
    if (hertz > 0 && ticks > 0) session_.Write("\a");
}

std::optional<std::int64_t> TerminalHost::DeadlineAfter(int ticks) const {
    if (ticks < 0) return std::nullopt;
    // Whole ticks from the tick now under way, as the PC timer counts them.
    const std::int64_t now = clock_.Nanoseconds();
    // With the clock at 80 ms, tick 1 is under way, so a wait of one tick ends at tick 2, at about
    // 109.9 ms: after 30 ms, not 55.
    return TickClock::DurationOf(static_cast<std::int64_t>(TickClock::TicksIn(now)) + ticks);
}

std::optional<Key> TerminalHost::Wait(std::optional<std::int64_t> deadline, bool keys) {
    for (;;) {
        // One read can bring several keys, so decoded ones are handed out before any more waiting.
        if (keys)
            if (auto key = decoder_.Next()) return key;
        const std::int64_t now = clock_.Nanoseconds();
        std::optional<std::int64_t> wakeAt = deadline;
        const int expiry = keys ? decoder_.ExpiryMs() : -1;
        if (expiry >= 0) {
            // The decoder's time limit runs from the last input. Once it is over, the loop starts
            // again, so that a key released by Expire is returned even if the deadline has passed
            // too.
            const std::int64_t expiresAt = lastInput_ + expiry * NanosecondsPerMillisecond;
            if (now >= expiresAt) {
                decoder_.Expire();
                DropKeysIfHidden();
                continue;
            }
            wakeAt = std::min(wakeAt.value_or(expiresAt), expiresAt);
        }
        if (deadline && now >= *deadline) return std::nullopt;
        pollfd fds[2] = {{session_.wakeFd(), POLLIN, 0}, {session_.inputFd(), POLLIN, 0}};
        // Without `keys` the input is left out of the poll, and what is typed during a Sleep stays
        // unread for a later WaitKey.
        const int ready = poll(fds, keys ? 2 : 1, wakeAt ? MillisecondsUntil(now, *wakeAt) : -1);
        if (ready < 0 && errno != EINTR)
            throw std::runtime_error(std::string("Waiting for keys failed: ") + std::strerror(errno));
        // After a timeout or a signal the loop works out the time afresh.
        if (ready <= 0) continue;
        // Keys first: those typed before a resize were typed at what showed then.
        if (keys && fds[1].revents) ReadInput();
        if (fds[0].revents && TakeResize() && screen_) Paint();
    }
}

void TerminalHost::ReadInput() {
    char buffer[4096];
    const ssize_t n = read(session_.inputFd(), buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // A read of 0 bytes means end of input.
    if (n <= 0) throw std::runtime_error("The terminal has gone away.");
    lastInput_ = clock_.Nanoseconds();
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    DropKeysIfHidden();
}

// A key typed while the terminal is too small to show the screen was not
// typed at the screen: it goes.
void TerminalHost::DropKeysIfHidden() {
    if (renderer_.fits()) return;
    while (decoder_.Next()) {}
}

bool TerminalHost::TakeResize() {
    if (!session_.TakeWake()) return false;
    const TerminalSession::Size size = session_.size();
    renderer_.Resize(size.rows, size.columns);
    return true;
}

void TerminalHost::Paint() {
    session_.Write(renderer_.Render(*screen_));
    paintedVersion_ = screen_->version();
}

}  // namespace kestrun

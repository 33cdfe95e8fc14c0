#pragma once
#include <cstdint>
#include <optional>

#include "platform/console/host.h"
#include "platform/host/key_decoder.h"
#include "platform/host/terminal_clock.h"
#include "platform/host/terminal_renderer.h"
#include "platform/host/terminal_session.h"

namespace kestrun {

// The machine in the user's terminal: the screen drawn in it (see
// TerminalRenderer), keys read from it (see KeyDecoder), the bell rung in
// it, and the timer from a monotonic clock.
//
// The terminal is taken over while the host lives and given back exactly
// as it was when it goes, or earlier by Restore(); signals, exit() and
// crashes give it back too (see TerminalSession). To tell the user why the
// program ended, let the host go first and print after it:
//
//     std::string why;
//     {
//         TerminalHost host;
//         why = RunProgram(host);
//     }
//     if (!why.empty()) std::cerr << why << '\n';
class TerminalHost final : public Host {
public:
    // Throws std::runtime_error, with a message for the user, when there
    // is no usable terminal.
    TerminalHost();
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Gives the terminal back now; the host draws and reads nothing after.
    void Restore();
    // When the terminal is given back, the screen last presented is written
    // to its normal screen, so that it stays in sight after the program.
    void KeepLastScreen() { keepLastScreen_ = true; }

    void Present(const Screen& screen) override;
    // Throws std::runtime_error when the terminal has gone away.
    std::optional<Key> WaitKey(int ticks) override;
    std::uint64_t Now() override;
    void Sleep(int ticks) override;
    void Bell() override;
    // The terminal has no speaker: a tone rings the bell once as it starts.
    void Tone(int hertz, int ticks) override;

private:
    // Waits until a key comes (when `keys`) or the deadline passes
    // (nanoseconds on the clock; none: for ever), painting afresh
    // whenever the terminal was resized meanwhile.
    std::optional<Key> Wait(std::optional<std::int64_t> deadline, bool keys);
    std::optional<std::int64_t> DeadlineAfter(int ticks) const;
    void ReadInput();
    void DropKeysIfHidden();
    bool TakeResize();
    void Paint();

    TerminalSession session_;
    TerminalCharset charset_;
    TerminalRenderer renderer_;
    KeyDecoder decoder_;
    TickClock clock_;
    const Screen* screen_ = nullptr;
    std::optional<std::uint64_t> paintedVersion_;
    std::int64_t lastInput_ = 0;
    bool keepLastScreen_ = false;
};

}  // namespace kestrun

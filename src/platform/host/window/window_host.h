#pragma once
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/console/host.h"
#include "platform/host/terminal_clock.h"
#include "platform/host/window/window_speaker.h"

namespace kestrun {

// The machine in a window of its own: the EGA screen pixel for pixel in
// its 4:3 shape (see PlacePicture), with the text mode's blinking cursor,
// repainted whenever the window is resized or uncovered; Alt+Enter switches between the window and the full
// screen. Keys come from the window (see KeyOfPress and KeysOfText), tones
// and the bell from the speaker, the timer from a monotonic clock.
//
// Closing the window ends the program as "q" at the main menu does: the
// next wait for a key or for time throws EndTheProgram, so that no step
// under way is cut short.
class WindowHost final : public Host {
public:
    // Throws std::runtime_error, with a message for the user, when no
    // window can be opened.
    WindowHost();
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void Present(const Screen& screen) override;
    std::optional<Key> WaitKey(int ticks) override;
    std::uint64_t Now() override;
    void Sleep(int ticks) override;
    // The PC's bell: its tone of 896 Hz for about half a second.
    void Bell() override;
    void Tone(int hertz, int ticks) override;

private:
    std::optional<Key> Wait(std::optional<std::int64_t> deadline, bool keys);
    std::optional<std::int64_t> DeadlineAfter(int ticks) const;
    void TakeEvents();
    void Take(const SDL_Event& event);
    void TakeKeyPress(const SDL_KeyboardEvent& press);
    void ToggleFullScreen();
    bool fullScreen() const;
    // Blinks the text mode's cursor when it is time; returns when it is next due.
    std::int64_t Blink(std::int64_t now);
    void PaintIfDue();

    SDL_Window* window_ = nullptr;
    std::optional<WindowSpeaker> speaker_;  // opened once the window is there
    TickClock clock_;
    std::deque<Key> keys_;
    const Screen* screen_ = nullptr;
    std::optional<std::uint64_t> paintedVersion_;
    bool repaint_ = true;
    bool cursorOn_ = true;  // the text mode's blinking cursor
    std::int64_t nextBlink_ = 0;
    bool closed_ = false;
    std::vector<std::uint32_t> screenColours_;
    std::vector<std::uint32_t> windowPixels_;
};

}  // namespace kestrun

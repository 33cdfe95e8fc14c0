#pragma once
#include <SDL.h>

#include <optional>

#include "platform/host/square_wave.h"

namespace kestrun {

// The PC speaker through SDL audio: a square wave on the default output
// device. Without an audio device, or when it cannot be opened, the
// speaker is silent and nothing fails.
class WindowSpeaker {
public:
    WindowSpeaker();
    ~WindowSpeaker();
    WindowSpeaker(const WindowSpeaker&) = delete;
    WindowSpeaker& operator=(const WindowSpeaker&) = delete;

    // Stops the sound for good; the speaker is silent after.
    void Close();
    // Starts a tone that plays on by itself; it cuts short the one under way.
    void Play(int hertz, int ticks);
    bool audible() const { return device_ != 0; }

private:
    static void FillSamples(void* speaker, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    std::optional<SquareWave> wave_;
};

}  // namespace kestrun

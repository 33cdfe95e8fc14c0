/*
 * Feeds a square wave to an SDL audio device, which asks for samples through a callback on a
 * thread of its own. Play therefore changes the wave only while holding the device lock, and a
 * device_ of 0 makes Play and Close return at once.
 */
#include "platform/host/window/window_speaker.h"

#include <span>

namespace kestrun {

WindowSpeaker::WindowSpeaker() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;  // about 12 ms: a tone starts when it is asked for
    wanted.callback = &WindowSpeaker::FillSamples;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The callback uses wave_ unchecked, so it must exist before the device is unpaused. SDL may
    // grant another rate than 44100, hence the obtained one.
    wave_.emplace(obtained.freq);  // the device stays paused until here
    SDL_PauseAudioDevice(device_, 0);
}

WindowSpeaker::~WindowSpeaker() { Close(); }

void WindowSpeaker::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void WindowSpeaker::Play(int hertz, int ticks) {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    wave_->Start(hertz, ticks);
    SDL_UnlockAudioDevice(device_);
}

void WindowSpeaker::FillSamples(void* speaker, Uint8* stream, int length) {
    auto* self = static_cast<WindowSpeaker*>(speaker);
    // SDL counts bytes: 1024 of them are 512 samples.
    self->wave_->Fill(std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2));
}

}  // namespace kestrun

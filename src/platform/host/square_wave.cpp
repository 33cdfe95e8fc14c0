/*
 * Makes a square wave in whole-number arithmetic: Start sets the length in samples and rewinds the
 * phase, and Fill advances both, so a tone runs on smoothly from one buffer to the next.
 */
#include "platform/host/square_wave.h"

#include <algorithm>

namespace kestrun {
namespace {

// One tick is 10/182 s.
std::int64_t SamplesIn(int ticks, int sampleRate) {
    return (static_cast<std::int64_t>(ticks) * sampleRate * 10 + 91) / 182;
}

}  // namespace

// At least 1, because Fill takes the phase modulo the rate.
SquareWave::SquareWave(int sampleRate) : sampleRate_(std::max(sampleRate, 1)) {}

void SquareWave::Start(int hertz, int ticks) {
    if (hertz <= 0 || ticks <= 0) {
        samplesLeft_ = 0;
        return;
    }
    hertz_ = hertz;
    samplesLeft_ = SamplesIn(ticks, sampleRate_);
    phase_ = 0;
}

void SquareWave::Fill(std::span<std::int16_t> samples) {
    // phase_ counts hertz_ per sample; one period is sampleRate_ of them.
    const std::int64_t period = sampleRate_;
    for (std::int16_t& sample : samples) {
        if (samplesLeft_ <= 0) {
            sample = 0;
            continue;
        }
        // At 44100 samples a second, 11025 Hz gives phases 0, 11025, 22050, 33075: two samples
        // high, two low.
        sample = phase_ * 2 < period ? Amplitude : static_cast<std::int16_t>(-Amplitude);
        phase_ = (phase_ + hertz_) % period;
        --samplesLeft_;
    }
}

}  // namespace kestrun

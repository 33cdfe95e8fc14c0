#pragma once
#include <cstdint>
#include <span>

namespace kestrun {

// The PC speaker as samples: one square wave at a time, of a frequency and
// a length in timer ticks (18.2 a second), then silence. A new tone cuts
// short the one under way, as reprogramming the speaker's timer does.
class SquareWave {
public:
    static constexpr std::int16_t Amplitude = 6000;

    explicit SquareWave(int sampleRate);

    // A frequency or length of zero or less only stops the tone under way.
    void Start(int hertz, int ticks);
    // Writes the next samples: the tone while it lasts, then zeros.
    void Fill(std::span<std::int16_t> samples);
    bool playing() const { return samplesLeft_ > 0; }
    int sampleRate() const { return sampleRate_; }

private:
    int sampleRate_;
    int hertz_ = 0;
    std::int64_t samplesLeft_ = 0;
    // Where the wave stands in its period, in units of 1/sampleRate of a
    // period of one hertz: the level flips every half period without drift.
    std::int64_t phase_ = 0;
};

}  // namespace kestrun

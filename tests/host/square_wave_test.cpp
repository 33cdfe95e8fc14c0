#include "platform/host/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrun {
namespace {

struct Measured {
    std::size_t sounding = 0;     // samples up to the last one of the tone
    std::size_t risingEdges = 0;  // low to high, after the first sample
    bool square = true;           // every sample at +Amplitude or -Amplitude while it sounds
    bool silentAfter = true;      // zeros after the tone
};

Measured Measure(const std::vector<std::int16_t>& samples) {
    Measured m;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0) m.sounding = i + 1;
    for (std::size_t i = 0; i < m.sounding; ++i) {
        const std::int16_t s = samples[i];
        m.square = m.square && (s == SquareWave::Amplitude || s == -SquareWave::Amplitude);
        if (i > 0 && samples[i - 1] < 0 && s > 0) ++m.risingEdges;
    }
    for (std::size_t i = m.sounding; i < samples.size(); ++i) m.silentAfter = m.silentAfter && samples[i] == 0;
    return m;
}

// Fills in pieces of an audio device's size, as the device asks for them.
std::vector<std::int16_t> Play(SquareWave& wave, std::size_t count, std::size_t piece = 512) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t at = 0; at < count; at += piece)
        wave.Fill(std::span(samples).subspan(at, std::min(piece, count - at)));
    return samples;
}

// A tone measured on its samples: its length in ticks of 10/182 s and its
// frequency from the edges it has over that length.
TEST(SquareWave, ToneHasItsFrequencyAndLength) {
    struct Case {
        int rate, hertz, ticks;
    };
    for (const Case c : {Case{44100, 50, 36}, Case{48000, 50, 36}, Case{22050, 200, 18}, Case{44100, 896, 9}}) {
        SquareWave wave(c.rate);
        wave.Start(c.hertz, c.ticks);
        const std::vector<std::int16_t> samples = Play(wave, static_cast<std::size_t>(c.rate) * 3);
        const Measured m = Measure(samples);
        const double seconds = c.ticks * 10.0 / 182.0;
        SCOPED_TRACE(std::to_string(c.hertz) + " Hz for " + std::to_string(c.ticks) + " ticks at " +
                     std::to_string(c.rate));
        EXPECT_NEAR(static_cast<double>(m.sounding), seconds * c.rate, 1.0);
        EXPECT_TRUE(m.square);
        EXPECT_TRUE(m.silentAfter);
        EXPECT_NEAR(static_cast<double>(m.risingEdges), seconds * c.hertz, 1.0);
        EXPECT_FALSE(wave.playing());
    }
}

// At 44100 samples a second a 50 Hz wave is 441 samples high, 441 low.
TEST(SquareWave, FiftyHertzHalvesAreEven) {
    SquareWave wave(44100);
    wave.Start(50, 36);
    const std::vector<std::int16_t> samples = Play(wave, 44100);
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], (i / 441) % 2 == 0 ? SquareWave::Amplitude : -SquareWave::Amplitude) << "sample " << i;
}

TEST(SquareWave, NewToneCutsShortTheOneUnderWayAndNothingStopsIt) {
    SquareWave wave(44100);
    wave.Start(50, 36);
    Play(wave, 1000);
    wave.Start(200, 18);  // the new one's full length from now
    EXPECT_NEAR(static_cast<double>(Measure(Play(wave, 88200)).sounding), 18 * 10.0 / 182.0 * 44100, 1.0);

    for (const auto& [hertz, ticks] : {std::pair{0, 36}, std::pair{50, 0}, std::pair{-5, 10}}) {
        wave.Start(50, 36);
        Play(wave, 100);
        wave.Start(hertz, ticks);
        EXPECT_FALSE(wave.playing()) << hertz << " Hz for " << ticks;
        EXPECT_EQ(Measure(Play(wave, 1000)).sounding, 0u) << hertz << " Hz for " << ticks;
    }
}

}  // namespace
}  // namespace kestrun

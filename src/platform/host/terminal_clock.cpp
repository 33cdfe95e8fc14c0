/*
 * Converts between monotonic nanoseconds and timer ticks in whole numbers. TicksIn rounds down and
 * DurationOf rounds up, so a tick's start converts back to that same tick: tick 1 starts at
 * 54945055 ns, and one nanosecond earlier is still tick 0.
 */
#include "platform/host/terminal_clock.h"

#include <time.h>

namespace kestrun {
namespace {

// One tick is 10/182 s.
constexpr std::int64_t TickNumerator = 10'000'000'000;
constexpr std::int64_t TickDenominator = 182;

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

TickClock::TickClock() : start_(MonotonicNanoseconds()) {}

std::int64_t TickClock::Nanoseconds() const { return MonotonicNanoseconds() - start_; }

std::uint64_t TickClock::TicksIn(std::int64_t nanoseconds) {
    if (nanoseconds <= 0) return 0;
    // In 64 bits the product would overflow after about 1.6 years.
    return static_cast<std::uint64_t>(static_cast<__int128>(nanoseconds) * TickDenominator / TickNumerator);
}

std::int64_t TickClock::DurationOf(std::int64_t ticks) {
    if (ticks <= 0) return 0;
    const __int128 scaled = static_cast<__int128>(ticks) * TickNumerator;
    return static_cast<std::int64_t>((scaled + TickDenominator - 1) / TickDenominator);
}

}  // namespace kestrun

#pragma once
#include <cstdint>

namespace kestrun {

// The PC timer: 18.2 ticks a second, counted from a monotonic clock, so
// that setting the wall clock never moves it.
class TickClock {
public:
    TickClock();

    std::uint64_t Ticks() const { return TicksIn(Nanoseconds()); }
    // Time since the clock started.
    std::int64_t Nanoseconds() const;

    static std::uint64_t TicksIn(std::int64_t nanoseconds);
    // The time `ticks` ticks take, rounded up to the nanosecond.
    static std::int64_t DurationOf(std::int64_t ticks);

private:
    std::int64_t start_;
};

}  // namespace kestrun

#pragma once
// Admission of a tick against a next deadline, and the advance of that deadline on a fixed grid
// without bursts. Stateless: the caller keeps the deadline and passes it by reference, so the caller
// also decides which thread or lock guards it. Callable from any thread.
//
// Deadlines are unsigned nanoseconds of the uptime clock; 0 means "no deadline yet". Intervals are
// signed nanoseconds; an interval below 1 acts as 1.

#include <cstdint>

struct LiveTimecodeDeadlinePolicy {
    static constexpr std::uint64_t maximumDeadlineNanoseconds = ~std::uint64_t{0};

    // a + b, or 2^64 - 1 instead of wrapping.
    static constexpr std::uint64_t addingWithoutOverflow(std::uint64_t a, std::uint64_t b) {
        return b > maximumDeadlineNanoseconds - a ? maximumDeadlineNanoseconds : a + b;
    }

    // The interval when it is at least 1, else 1.
    static constexpr std::uint64_t effectiveIntervalNanoseconds(std::int64_t intervalNanoseconds) {
        return intervalNanoseconds < 1 ? 1 : static_cast<std::uint64_t>(intervalNanoseconds);
    }

    // Sets the deadline to now plus the effective interval, saturating.
    static void reset(std::uint64_t nowNanoseconds, std::int64_t intervalNanoseconds,
                      std::uint64_t& nextDeadlineNanoseconds);

    // Whether a tick at now is admitted. Without a deadline yet it admits and sets one an interval
    // ahead. Before the deadline it refuses and leaves it. Otherwise it admits and moves the deadline
    // to the first grid point strictly after now, skipping missed points instead of catching up and
    // keeping the grid's phase.
    static bool admitAndAdvance(std::uint64_t nowNanoseconds, std::int64_t intervalNanoseconds,
                                std::uint64_t& nextDeadlineNanoseconds);
};

#pragma once
// What a worker cadence hands to its tick handlers. Value types; any thread.

#include <cstdint>

// Names one generation of a cadence's run. Every start, reconfiguration and stop moves the generation
// on, so a token stops being current as soon as the run it came from has changed.
struct QMWorkerCadenceToken {
    std::uint64_t generation = 0;
    friend bool operator==(const QMWorkerCadenceToken&, const QMWorkerCadenceToken&) = default;
};

// One admitted tick of a repeating run. Times are nanoseconds of the uptime clock.
struct QMWorkerCadenceTick {
    QMWorkerCadenceToken token;
    // 1 for the first admitted tick of a generation.
    std::uint64_t sequence = 0;
    // The deadline that was due.
    std::uint64_t scheduledDeadlineNanoseconds = 0;
    // The raw clock reading when the tick fired (it may lie up to 1 µs before the deadline).
    std::uint64_t firedAtNanoseconds = 0;
    // Whole intervals that passed without a tick; they are reported here, never fired in a burst.
    std::uint64_t missedIntervals = 0;
    friend bool operator==(const QMWorkerCadenceTick&, const QMWorkerCadenceTick&) = default;
};

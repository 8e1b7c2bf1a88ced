#pragma once
// The fixed rate at which live frames are polled, and the leeway rule of polling timers.
// Stateless: constants and pure functions only, callable from any thread.

#include <cstdint>

struct LiveFrameObservationPolicy {
    // Published for callers that compare an input's frame rate with them; nothing here reads them.
    static constexpr double maximumFullRateInputFramesPerSecond = 60.0;
    static constexpr double maximumLatestOnlyInputFramesPerSecond = 120.0;

    static constexpr double pollingFramesPerSecond = 120.0;
    // One 120th of a second, rounded down to whole nanoseconds.
    static constexpr std::int64_t intervalNanoseconds = 1'000'000'000 / 120;
    // A tenth of the polling interval, in nanoseconds.
    static constexpr std::int64_t pollLeeway = intervalNanoseconds / 10;

    // A tenth of the interval (rounded toward zero), but 1 ns for intervals below 10, negative included,
    // so a timer always gets some slack.
    static constexpr std::int64_t leeway(std::int64_t forIntervalNanoseconds) {
        return forIntervalNanoseconds < 10 ? 1 : forIntervalNanoseconds / 10;
    }
};

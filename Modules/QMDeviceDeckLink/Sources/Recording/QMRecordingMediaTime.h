#pragma once
// A media time: a rational number of seconds (value ÷ timescale) that may be invalid. The recording
// stream clock and the timeline rails place capture times on it.
// A plain value: copy it freely; every function may be called from any thread.

#include <cstdint>
#include <optional>

struct QMRecordingMediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;
    bool valid = false;

    static constexpr QMRecordingMediaTime invalid() { return {}; }
    static constexpr QMRecordingMediaTime zero() { return {0, 1, true}; }
    static constexpr QMRecordingMediaTime make(std::int64_t value, std::int32_t timescale) {
        return {value, timescale, timescale > 0};
    }

    // A valid time with a positive timescale.
    constexpr bool isNumeric() const { return valid && timescale > 0; }

    friend bool operator==(const QMRecordingMediaTime&, const QMRecordingMediaTime&) = default;
};

// The exact sum on the least common timescale; invalid when either is not numeric or the sum does not
// fit (no rounding is ever done).
QMRecordingMediaTime QMRecordingMediaTimeAdd(QMRecordingMediaTime a, QMRecordingMediaTime b);

// Whether a is later than b; both must be numeric.
bool QMRecordingMediaTimeIsLater(QMRecordingMediaTime a, QMRecordingMediaTime b);

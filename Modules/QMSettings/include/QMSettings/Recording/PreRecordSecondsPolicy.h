#pragma once
// The rule for a source's pre-record length in whole seconds: 0 to 30 inclusive, 0 meaning no
// pre-record. Stored documents with any other value fail validation; edits are clamped.
// Pure functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>
#include <cstdint>

struct PreRecordSecondsPolicy {
    static constexpr ClosedRange<std::int64_t> range{0, 30};

    static constexpr bool isValidPersisted(std::int64_t seconds) { return range.contains(seconds); }
    static constexpr std::int64_t clamped(std::int64_t seconds) {
        if (seconds < range.lowerBound) {
            return range.lowerBound;
        }
        return seconds > range.upperBound ? range.upperBound : seconds;
    }

    PreRecordSecondsPolicy() = delete;
};

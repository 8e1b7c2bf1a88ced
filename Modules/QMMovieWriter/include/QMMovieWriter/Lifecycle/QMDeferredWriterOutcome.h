#pragma once
// Where a take's file ended up when its finish completed. Constants; any thread.

#include <cstdint>

enum class QMDeferredWriterOutcome : std::int32_t {
    published = 0,
    // Moved to the hand-off location for deferred public publication.
    handedOff = 1,
    // Kept beside the final name under a "recovered" marker.
    preservedRecovered = 2,
    // Kept beside the final name under a "partial" marker.
    preservedPartial = 3,
    // Left at its hidden attempt path.
    leftAtHiddenAttempt = 4,
};

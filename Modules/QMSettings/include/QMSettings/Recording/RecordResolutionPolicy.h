#pragma once
// Turns a destination's record resolution and the observed source size into the size actually
// written, the target height handed to the capture engine, the choices the editor offers and the
// caption shown beside the choice. Only ever scales down, keeps the source's aspect ratio and
// writes even widths; sizes whose products would overflow are written at the source size.
// Pure functions; any thread.

#include <QMSettings/Recording/RecordResolution.h>
#include <cstdint>
#include <string>

namespace RecordResolutionPolicy {

// The size a destination writes.
struct Output {
    std::int64_t width = 0;
    std::int64_t height = 0;
    // True when the source is written at its own size.
    bool isPassthrough = true;

    friend bool operator==(const Output&, const Output&) = default;
};

Output effectiveOutput(std::int64_t sourceWidth, std::int64_t sourceHeight, RecordResolution target);

// The even integer nearest numerator / denominator; an exact half stays at the lower even number.
// 0 for a denominator of 0 or less or a negative numerator.
std::int64_t nearestEven(std::int64_t numerator, std::int64_t denominator);

// The target height for the capture engine: 0 means no scaling. A source of unknown size gets the
// target's own height and the engine decides.
std::int64_t bridgeRecordTargetHeight(std::int64_t sourceWidth, std::int64_t sourceHeight,
                                      RecordResolution target);

// Whether the editor offers the choice for a source of this height (the largest known, 0 when none
// is known): auto always; the others below the source height, or all of them when it is unknown.
bool isOfferedDownconvert(std::int64_t sourceHeight, RecordResolution target);

// "1920×1080 (Auto)" when the source size is written, "3840×2160 → 1920×1080" when it is scaled.
std::string effectiveDisplayLabel(std::int64_t sourceWidth, std::int64_t sourceHeight,
                                  RecordResolution target);

} // namespace RecordResolutionPolicy

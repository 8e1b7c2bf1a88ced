#pragma once
// The timecode arithmetic the view layer, preview, playback and delivery use: a thin surface over the
// rules core's timecode functions. Every function is pure and may be called from any thread.

#include <RulesCore/qm_core_timecode.h>
#include <cstdint>

// A frame rate as an exact frame duration: a frame lasts frameDurationValue / frameDurationTimescale
// seconds. nominalRate is the nearest integer rate; fractional means the rate is nominalRate x
// 1000/1001. All zero when the rate is not one a camera or deck runs at.
struct QMTimecodeRate {
    bool valid = false;
    std::int64_t frameDurationValue = 0;
    std::int64_t frameDurationTimescale = 0;
    std::int32_t nominalRate = 0;
    bool fractional = false;

    friend bool operator==(const QMTimecodeRate&, const QMTimecodeRate&) = default;
};

// Display components (hours, minutes, seconds, frames packed as the rules core packs them) of a frame
// count at a nominal rate; drop-frame applies only at 30, 60, 90 or 120. A rate of 0 or less counts as
// 24 and a negative count as 0.
QMCoreTimecodeComponents QMTimecodeDisplayComponentsForFrameCount(std::int64_t frameCount,
                                                                  std::int32_t nominalRate, bool dropFrame);

// The frame count of display components; the inverse of the above for every label that names a frame.
std::int64_t QMTimecodeFrameCountForDisplayComponents(QMCoreTimecodeComponents components,
                                                      std::int32_t nominalRate, bool dropFrame);

// Frames in 24 hours; 0 for a rate outside 1..120 or drop-frame at a rate without a drop-frame form.
std::int64_t QMTimecodeFramesPerDay(std::uint32_t nominalRate, bool dropFrame);

// Whether the nominal rate has a drop-frame form (30, 60, 90, 120).
bool QMTimecodeNominalSupportsDropFrame(std::int32_t nominalRate);

// The exact frame duration of a measured rate (e.g. 29.97 gives 1001/30000); invalid when the rate is
// near neither an integer rate nor its 1000/1001 variant.
QMTimecodeRate QMTimecodeRateForFPS(double framesPerSecond);

// Whether a source timecode label names a real frame at the given measured rate: in range, drop-frame
// only at a true 29.97, 59.94 or 119.88, and not a dropped frame number. False for an unusable rate.
bool QMTimecodeSourceLabelIsExact(QMCoreTimecodeComponents components, bool dropFrame,
                                  double framesPerSecond);

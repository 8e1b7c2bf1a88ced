#pragma once
// Wall-clock times for camera metadata observations. Free functions, callable from any thread.

#include <cstdint>

// A wall-clock reading and a monotonic reading taken together, so a frame's hardware reference time
// (on the monotonic clock) can be turned into wall-clock time.
struct QMCameraFrameClockSample {
    // System clock, seconds since the epoch.
    double wallClockSeconds = 0;
    // Monotonic clock, microseconds.
    std::int64_t steadyMicroseconds = 0;

    friend bool operator==(const QMCameraFrameClockSample&, const QMCameraFrameClockSample&) = default;
};

// The system clock now, in seconds since the epoch.
double QMCameraMetadataWallClockSeconds();

// Both clocks now.
QMCameraFrameClockSample QMCameraFrameClockSampleNow();

// The wall-clock time at which a frame started, given a clock sample taken when its callback began and
// the frame's hardware reference time and duration in monotonic microseconds. Only a plausible
// reference (valid, a duration of at most one second, and at most one second old) moves the time back
// from the sample; anything else gives the sample's wall-clock time.
double QMCameraFrameCaptureWallClockSeconds(QMCameraFrameClockSample sample, bool referenceValid,
                                            std::int64_t frameReferenceMicroseconds,
                                            std::int64_t frameDurationMicroseconds);

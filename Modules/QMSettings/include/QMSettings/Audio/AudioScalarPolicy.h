#pragma once
// The bounds of the audio scalars a source and the monitor keep. Out-of-range values are clamped,
// never refused. Pure functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>
#include <cstdint>

// A source's audio delay, in whole frames (-30...30).
struct AudioDelayPolicy {
    static ClosedRange<std::int64_t> validFrames();
    // First brought into the signed 32-bit range, then clamped into validFrames().
    static std::int64_t clamped(std::int64_t frames);
};

// The monitor volumes: a source volume in 0...1.5 (1.0 for a non-finite value) and the master volume
// in 0...1 (0.8 for a non-finite value).
struct AudioMonitorVolumePolicy {
    static constexpr ClosedRange<double> sourceRange{0.0, 1.5};
    static constexpr ClosedRange<double> masterRange{0.0, 1.0};
    static constexpr double sourceFallback = 1.0;
    static constexpr double masterFallback = 0.8;

    static double normalizedSource(double volume);
    static double normalizedMaster(double volume);
    // A finite value within sourceRange.
    static bool isValidSource(double volume);
    // The gain the monitor mixer applies: the product of both normalised volumes.
    static float effective(double source, double master);
};

// The audio-delay bounds the recording side publishes, in whole frames, resting on the rules core.
// (These belong to the movie metadata and finalisation subsystem; they sit here until it exists.)
// -30.
std::int32_t QMRecordingAudioDelayMinimumFrames();
// 30.
std::int32_t QMRecordingAudioDelayMaximumFrames();
// The delay clamped into the bounds; never refuses.
std::int32_t QMRecordingClampedAudioDelayFrames(std::int32_t frames);

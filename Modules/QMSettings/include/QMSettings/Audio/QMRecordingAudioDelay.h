#pragma once
// The audio-delay bounds the recording side publishes, in whole frames, resting on the rules core.
// (These belong to the movie metadata and finalisation subsystem; they sit here until it exists.)
// Pure; any thread.

#include <cstdint>

// -30.
std::int32_t QMRecordingAudioDelayMinimumFrames();
// 30.
std::int32_t QMRecordingAudioDelayMaximumFrames();
// The delay clamped into the bounds; never refuses.
std::int32_t QMRecordingClampedAudioDelayFrames(std::int32_t frames);

#pragma once
// The time scale and channel layout of the PCM tracks a movie writer opens.
// Pure functions; any thread.

#include <QMMedia/SampleBuffer/QMFormatDescription.h>
#include <cstdint>
#include <optional>

// The smallest time scale on which both every video frame and every audio sample fall: the least
// common multiple of the video time scale and the sample rate; 0 when either is not positive or the
// multiple does not fit 31 bits.
std::int32_t QMMOVExactPCMContainerScale(std::int32_t videoTimeScale, std::int32_t audioSampleRate);

// Mono for 1 channel, stereo for 2, discrete in order for 3 to 16 (the channel count in the tag's
// low 16 bits); never channel labels. None for 0, negative counts and more than 16.
std::optional<QMAudioChannelLayout> QMRecordingAudioChannelLayoutForChannelCount(std::int32_t channelCount);

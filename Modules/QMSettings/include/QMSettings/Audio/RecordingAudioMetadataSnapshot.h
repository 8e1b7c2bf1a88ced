#pragma once
// The audio facts of a take as the recording start and the diagnostics text report them: codec
// ("lpcm24", "aac", or "none" without tracks), sample rate in hertz, AAC bit rate in kbit/s (0 for
// PCM), number of tracks and total number of channels.
// A plain value: copy it freely; any thread.

#include <cstdint>
#include <string>

struct RecordingAudioMetadataSnapshot {
    std::string codecID;
    std::int64_t sampleRate = 0;
    std::int64_t bitrateKbps = 0;
    std::int64_t trackCount = 0;
    std::int64_t channelCount = 0;

    friend bool operator==(const RecordingAudioMetadataSnapshot&,
                           const RecordingAudioMetadataSnapshot&) = default;
};

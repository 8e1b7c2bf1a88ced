#pragma once
// The stored form of one recorded audio track of a destination inside a configuration document:
// identifier text, name, channel count, the input channel and gain (in hundredths) of each track
// channel, and the language code. Every member is written and every member is required when read;
// the values are kept exactly as given (turning them into a live AudioTrackConfig normalises them).
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <cstdint>
#include <string>
#include <vector>

struct SavedAudioTrack {
    std::string id;
    std::string name;
    std::int64_t channels = 1;
    std::vector<std::int64_t> inputChannels;
    std::vector<std::int64_t> gainsHundredths;
    std::string languageCode;

    // The stored form of a live track: its identifier's text, its map as inputs and hundredths.
    static SavedAudioTrack from(const AudioTrackConfig& track);

    friend bool operator==(const SavedAudioTrack&, const SavedAudioTrack&) = default;
};

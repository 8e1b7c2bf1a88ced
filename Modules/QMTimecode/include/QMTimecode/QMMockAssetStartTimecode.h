#pragma once
// The start timecode of a file-backed test source's movie, read from the first sample of its first
// timecode track. Runs on the caller's thread; the asset is only borrowed for the call.

#include <QMTimecode/QMTimecodeMovieAsset.h>
#include <cstdint>

// found is false, and every other field 0, when the movie has no readable timecode sample.
struct QMMockAssetStartTimecode {
    bool found = false;
    // Frame number of the first frame, counted at frameQuanta frames per timecode second.
    std::int64_t startFrameNumber = 0;
    std::int32_t frameQuanta = 0;
    bool dropFrame = false;

    friend bool operator==(const QMMockAssetStartTimecode&, const QMMockAssetStartTimecode&) = default;
};

QMMockAssetStartTimecode QMProbeMockAssetStartTimecode(const QMTimecodeMovieAsset& asset);

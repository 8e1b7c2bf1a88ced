#pragma once
// The timing of a finished media file as NLE delivery needs it: the first frame's timecode, the
// video frame duration, the timecode rate and counting, and how far the timecode sample reaches.
// Delivery jobs and the Avid package manifest carry it. The timing code that builds it keeps
// startFrameNumber >= 0, both duration parts > 0 and frameQuanta in 1...240 (the denominator divided
// by the numerator, rounded up); this type checks nothing.
// JSON form: every member required except "videoFrameCount".
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

struct NLEFinalFileTimecode {
    // Timecode of the first video frame, in timecode frames.
    std::int64_t startFrameNumber = 0;
    // Video frame duration in seconds = numerator / denominator (1001 / 30000, for example).
    std::int64_t frameDurationNumerator = 0;
    std::int64_t frameDurationDenominator = 0;
    // Timecode frames per second.
    std::int64_t frameQuanta = 0;
    bool dropFrame = false;
    // True when one timecode sample covers the whole video; false when it only anchors the start.
    bool coversVideo = false;
    std::optional<std::int64_t> videoFrameCount;

    friend bool operator==(const NLEFinalFileTimecode&, const NLEFinalFileTimecode&) = default;
};

template <> struct std::hash<NLEFinalFileTimecode> {
    std::size_t operator()(const NLEFinalFileTimecode& timecode) const noexcept;
};

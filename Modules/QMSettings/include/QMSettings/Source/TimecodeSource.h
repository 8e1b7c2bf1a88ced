#pragma once
// Where a source's timecode comes from. Saved by its raw value, which is also its identity and its
// label (not localised). Only the embedded timecode of the signal ever takes effect: the other two
// cases can be named and saved, but capture and recording use normalizedForCapture().
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct TimecodeSourceCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        videoCardEmbedded,
        videoCardAudioLTC,
        applicationClock,
    };
};

class TimecodeSource : public QMRawValueEnum<TimecodeSource, TimecodeSourceCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{videoCardEmbedded, "SDI Embedded"},
                                                          {videoCardAudioLTC, "Audio LTC"},
                                                          {applicationClock, "Mac Clock"}};

    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return rawValue(); }

    // Always videoCardEmbedded, whatever the case.
    constexpr TimecodeSource normalizedForCapture() const { return videoCardEmbedded; }
};
static_assert(TimecodeSource::hasDistinctRows());

#pragma once
// The codec a destination encodes its audio tracks with. Coded in JSON as its raw value text; id is
// the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct RecordingAudioCodecCases {
    // Declaration order is the order of allCases() (PCM first).
    enum Value : std::int32_t {
        linearPCM24,
        aac,
    };
};

class RecordingAudioCodec : public QMRawValueEnum<RecordingAudioCodec, RecordingAudioCodecCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{linearPCM24, "lpcm24"}, {aac, "aac"}};

    std::string_view id() const { return rawValue(); }
    // "Linear PCM · 24-bit" (a middle dot between two spaces) and "AAC".
    std::string_view displayLabel() const {
        return value() == linearPCM24 ? "Linear PCM \u00B7 24-bit" : "AAC";
    }
    // The codec's code for the capture engine: 0 for 24-bit linear PCM, 1 for AAC.
    constexpr std::int32_t bridgeValue() const { return value() == linearPCM24 ? 0 : 1; }

    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(RecordingAudioCodec::hasDistinctRows());

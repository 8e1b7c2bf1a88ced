#pragma once
// The H.264 profile and level a destination asks the encoder for. Coded in JSON as its raw value
// text; id is the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>
#include <vector>

struct H264ProfileCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        baselineAuto,
        mainAuto,
        highAuto,
        high40,
        high41,
        high42,
    };
};

class H264Profile : public QMRawValueEnum<H264Profile, H264ProfileCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;

    // The raw value is the case name (exact, case-sensitive match; anything else reads as none).
    struct Row {
        Value value;
        std::string_view rawValue;
        std::string_view displayLabel;
    };
    static constexpr Row rawValues[] = {
        {baselineAuto, "baselineAuto", "Baseline Auto"},
        {mainAuto, "mainAuto", "Main Auto"},
        {highAuto, "highAuto", "High Auto"},
        {high40, "high40", "High 4.0"},
        {high41, "high41", "High 4.1"},
        {high42, "high42", "High 4.2"},
    };

    // What the destination editor offers: every case but high42.
    static std::vector<H264Profile> selectableCases();

    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return row().displayLabel; }

    // The profile handed to the platform encoder: high42 becomes highAuto, the others stay.
    H264Profile normalizedForAVFoundation() const {
        return value() == high42 ? H264Profile(highAuto) : *this;
    }

    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(H264Profile::hasDistinctRows());

#pragma once
// How a destination chooses its video bit rate: automatically from the preset's data rate, or the
// operator's manual Mbit/s. Coded in JSON as its raw value text; id is the raw value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct VideoBitrateModeCases {
    // Declaration order is the order of allCases(). "auto" is a keyword, hence the underscore.
    enum Value : std::int32_t {
        auto_,
        manualMbps,
    };
};

class VideoBitrateMode : public QMRawValueEnum<VideoBitrateMode, VideoBitrateModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{auto_, "auto"}, {manualMbps, "manualMbps"}};

    std::string_view id() const { return rawValue(); }
    // "Auto" and "Manual (Mbps)".
    std::string_view displayLabel() const { return value() == auto_ ? "Auto" : "Manual (Mbps)"; }

    enum class DecodeError { notAText, unknownRawValue };
};
static_assert(VideoBitrateMode::hasDistinctRows());

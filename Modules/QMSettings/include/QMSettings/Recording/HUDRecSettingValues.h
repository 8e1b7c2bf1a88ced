#pragma once
// The stored settings of a camera's HUD REC reading: how the camera shows its REC state on its
// monitor picture (detected automatically, as text, as a dot or as a frame) and whether the record
// region is learned from the picture or set by hand. Each is stored by its raw value. (The HUD
// reading owns these values and their landing rules; only the values sit here until that subsystem
// exists.)
// Plain values: copy them freely; any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>

struct HUDRecDisplayStyleCases {
    // Declaration order is the order of allCases(). The automatic case is spelled auto_ because auto
    // is a keyword; its raw value is "auto".
    enum Value : std::int32_t {
        auto_,
        text,
        dot,
        frame,
    };
};

class HUDRecDisplayStyle : public QMRawValueEnum<HUDRecDisplayStyle, HUDRecDisplayStyleCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {auto_, "auto"}, {text, "text"}, {dot, "dot"}, {frame, "frame"}};
};
static_assert(HUDRecDisplayStyle::hasDistinctRows());

struct HUDRecROIModeCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        learned,
        manual,
    };
};

class HUDRecROIMode : public QMRawValueEnum<HUDRecROIMode, HUDRecROIModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{learned, "learned"}, {manual, "manual"}};
};
static_assert(HUDRecROIMode::hasDistinctRows());

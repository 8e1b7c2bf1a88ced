#pragma once
// Which sources a gang (all-sources) command reaches. The raw value is also the identity and the
// label (fixed English, not localised).
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct GangModeCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        selectedOnly,
        allVisible,
        allEnabled,
    };
};

class GangMode : public QMRawValueEnum<GangMode, GangModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {selectedOnly, "Selected Only"}, {allVisible, "All Visible"}, {allEnabled, "All Enabled"}};

    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return rawValue(); }
};
static_assert(GangMode::hasDistinctRows());

#pragma once
// The ACES system release a transform belongs to. Only what the camera input colour spaces need:
// the cases and their release numbers; the colour provenance module builds on the same value.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct ACESSystemVersionCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        v1_0,
        v1_3,
        v2_0,
    };
};

class ACESSystemVersion : public QMRawValueEnum<ACESSystemVersion, ACESSystemVersionCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{v1_0, "1.0.0"}, {v1_3, "1.3.0"}, {v2_0, "2.0.0"}};
};
static_assert(ACESSystemVersion::hasDistinctRows());

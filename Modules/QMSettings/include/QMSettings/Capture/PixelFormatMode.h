#pragma once
// The pixel format a source captures in. Saved by its raw value, which is also its identity and its
// label (not localised). A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string_view>

struct PixelFormatModeCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        yuv8bit,
        yuv10bit,
    };
};

class PixelFormatMode : public QMRawValueEnum<PixelFormatMode, PixelFormatModeCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    // Exactly "8bit YUV" or "10bit YUV".
    static constexpr QMRawValueCase<Value> rawValues[] = {{yuv8bit, "8bit YUV"}, {yuv10bit, "10bit YUV"}};

    std::string_view id() const { return rawValue(); }
    std::string_view displayLabel() const { return rawValue(); }
};
static_assert(PixelFormatMode::hasDistinctRows());

#pragma once
// The colour space a camera puts on its SDI output, as its camera metadata reports it, for shot
// reports. Stored as its raw value (the case name); shown in reports by its report text.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMBase/QMRawValueEnum.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct QMSDIOutputColorSpaceCases {
    enum Value : std::int32_t {
        rec709,
        logCWideGamut,
        rec2020,
    };
};

class QMSDIOutputColorSpace : public QMRawValueEnum<QMSDIOutputColorSpace, QMSDIOutputColorSpaceCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {rec709, "rec709"}, {logCWideGamut, "logCWideGamut"}, {rec2020, "rec2020"}};

    // The camera metadata's code: 0 rec709, 2 logCWideGamut, 0x32303230 ("2020" in ASCII) rec2020;
    // none for any other code.
    static std::optional<QMSDIOutputColorSpace> fromArriCode(std::uint32_t code);

    std::uint32_t arriCode() const;
    // "Rec.709", "LogC Wide Gamut", "Rec.2020".
    std::string_view reportText() const;
};
static_assert(QMSDIOutputColorSpace::hasDistinctRows());

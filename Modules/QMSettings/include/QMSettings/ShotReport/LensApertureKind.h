#pragma once
// Whether a lens aperture value is a T-stop or an f-number, or of undetermined kind. Stored as its
// raw value (the case name); reading is lenient: any other text, or a value that is not text, reads
// as unknown.
// This value belongs to camera HUD reading, which has no module of its own yet; it lives here beside
// the clip metadata and shot records that carry it.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <optional>
#include <string_view>

struct LensApertureKindCases {
    enum Value : std::int32_t {
        tStop,
        fNumber,
        unknown,
    };
};

class LensApertureKind : public QMRawValueEnum<LensApertureKind, LensApertureKindCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {tStop, "tStop"}, {fNumber, "fNumber"}, {unknown, "unknown"}};

    // unknown (and none) give none; tStop and fNumber are kept.
    static std::optional<LensApertureKind> stored(std::optional<LensApertureKind> kind);
};
static_assert(LensApertureKind::hasDistinctRows());

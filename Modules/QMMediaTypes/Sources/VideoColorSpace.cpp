#include <QMMediaTypes/VideoColorSpace.h>

namespace {

constexpr VideoColorSpace::PrimariesXY kRec709Primaries{{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
constexpr VideoColorSpace::PrimariesXY kSMPTECPrimaries{{0.63, 0.34}, {0.31, 0.595}, {0.155, 0.07}};
constexpr VideoColorSpace::PrimariesXY kEBU3213Primaries{{0.64, 0.33}, {0.29, 0.60}, {0.15, 0.06}};
constexpr VideoColorSpace::PrimariesXY kRec2020Primaries{{0.708, 0.292}, {0.17, 0.797}, {0.131, 0.046}};
constexpr VideoColorSpace::PrimariesXY kP3D65Primaries{{0.68, 0.32}, {0.265, 0.69}, {0.15, 0.06}};

constexpr VideoColorSpace::LumaCoeffs kRec709Luma{0.2126, 0.7152, 0.0722, 1.5748, 1.8556};
constexpr VideoColorSpace::LumaCoeffs kRec601Luma{0.299, 0.587, 0.114, 1.402, 1.772};
constexpr VideoColorSpace::LumaCoeffs kRec2020Luma{0.2627, 0.678, 0.0593, 1.4746, 1.8814};
constexpr VideoColorSpace::LumaCoeffs kP3D65Luma{0.229, 0.6917, 0.0793, 1.542, 1.8414};

struct ColorSpaceRow {
    VideoColorSpace::Value value;
    std::string_view rawValue;
    std::string_view stableLabel;
    std::string_view gamutLabel;
    std::int32_t scopeGamut;
    std::int32_t scopeTransfer;
    VideoColorSpace::PrimariesXY primaries;
    VideoColorSpace::LumaCoeffs luma;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr ColorSpaceRow kRows[] = {
    {VideoColorSpace::followInput, "followInput", "Auto (follow input signal)", "Rec.709", 0, 0,
     kRec709Primaries, kRec709Luma},
    {VideoColorSpace::rec709, "rec709", "Rec.709 (HD)", "Rec.709", 0, 0, kRec709Primaries, kRec709Luma},
    {VideoColorSpace::rec601SD, "rec601SD", "Rec.601 525 (SMPTE-C)", "SMPTE-C (Rec.601 525)", 3, 0,
     kSMPTECPrimaries, kRec601Luma},
    {VideoColorSpace::rec601SD625, "rec601SD625", "Rec.601 625 (EBU Tech. 3213)",
     "EBU Tech. 3213 (Rec.601 625)", 4, 0, kEBU3213Primaries, kRec601Luma},
    {VideoColorSpace::rec2020, "rec2020", "Rec.2020 (UHD)", "Rec.2020", 1, 0, kRec2020Primaries,
     kRec2020Luma},
    {VideoColorSpace::rec2020PQ, "rec2020PQ", "Rec.2020 PQ (HDR10)", "Rec.2020", 1, 1, kRec2020Primaries,
     kRec2020Luma},
    {VideoColorSpace::rec2020HLG, "rec2020HLG", "Rec.2020 HLG", "Rec.2020", 1, 2, kRec2020Primaries,
     kRec2020Luma},
    {VideoColorSpace::p3D65, "p3D65", "P3 D65 (Cinema)", "P3-D65", 2, 3, kP3D65Primaries, kP3D65Luma},
};

static_assert(std::size(kRows) == VideoColorSpace::allCases().size());

const ColorSpaceRow& rowOf(VideoColorSpace space) {
    return kRows[space.value()];
}

} // namespace

std::optional<VideoColorSpace> VideoColorSpace::fromRawValue(std::string_view rawValue) {
    for (const ColorSpaceRow& row : kRows) {
        if (row.rawValue == rawValue) {
            return VideoColorSpace(row.value);
        }
    }
    return std::nullopt;
}

std::vector<VideoColorSpace> VideoColorSpace::monitoringSelectableCases() {
    return {rec709, rec601SD, rec601SD625, rec2020, rec2020PQ, rec2020HLG, p3D65};
}

std::vector<VideoColorSpace> VideoColorSpace::recordingSelectableCases() {
    return {followInput, rec709, rec601SD, rec2020, rec2020PQ, rec2020HLG, p3D65};
}

std::string_view VideoColorSpace::rawValue() const {
    return rowOf(*this).rawValue;
}
std::string_view VideoColorSpace::stableLabel() const {
    return rowOf(*this).stableLabel;
}
std::string_view VideoColorSpace::gamutLabel() const {
    return rowOf(*this).gamutLabel;
}
std::int32_t VideoColorSpace::scopeGamut() const {
    return rowOf(*this).scopeGamut;
}
std::int32_t VideoColorSpace::scopeTransfer() const {
    return rowOf(*this).scopeTransfer;
}

VideoColorSpace::PrimariesXY VideoColorSpace::primariesXY() const {
    return rowOf(*this).primaries;
}

VideoColorSpace::LumaCoeffs VideoColorSpace::lumaCoeffs() const {
    return rowOf(*this).luma;
}

VideoColorSpace VideoColorSpace::normalizedForMonitoring() const {
    return value_ == followInput ? VideoColorSpace(rec709) : *this;
}

VideoColorSpace VideoColorSpace::scopeMeasurementSelection(std::optional<std::string_view> storedRawValue) {
    if (!storedRawValue) {
        return followInput;
    }
    return fromRawValue(*storedRawValue).value_or(followInput);
}

VideoColorSpaceScopeMeasurementSelection
VideoColorSpace::scopeMeasurementSelection(std::optional<std::string_view> storedRawValue,
                                           bool migrationMarked) {
    const VideoColorSpace stored = scopeMeasurementSelection(storedRawValue);
    // Before the migration the scopes defaulted to rec709, so a stored rec709 most likely is that old
    // default rather than a choice: it becomes followInput once, and is a real choice afterwards.
    if (!migrationMarked && storedRawValue && stored == rec709) {
        return {followInput, std::string(VideoColorSpace(followInput).rawValue()), true};
    }
    return {stored, std::nullopt, !migrationMarked};
}

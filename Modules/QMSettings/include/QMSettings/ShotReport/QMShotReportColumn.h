#pragma once
// One column of the camera section of the shot reports (CSV, PDF and the report sheet's preview).
// Stored by its raw value, the case name; allCases() is also the default column order.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMShotReportColumn {
public:
    // Declaration order is the order of allCases() and the default column order.
    enum Value : std::int32_t {
        fps,
        sensorFPS,
        shutter,
        aperture,
        ei,
        nd,
        wb,
        tint,
        focusDistance,
        focalLength,
        lens,
        sensorMode,
        codec,
        colorSpace,
        reel,
        cameraReel,
        clip,
        cameraClip,
        timecode,
        thumbnail,
    };

    static constexpr std::size_t caseCount = 20;

    constexpr QMShotReportColumn(Value value) : value_(value) {}

    // The column whose case name is exactly the text; none otherwise.
    static std::optional<QMShotReportColumn> fromRawValue(std::string_view rawValue);

    static constexpr std::array<QMShotReportColumn, caseCount> allCases() {
        return {fps,  sensorFPS,     shutter,     aperture,   ei,         nd,       wb,
                tint, focusDistance, focalLength, lens,       sensorMode, codec,    colorSpace,
                reel, cameraReel,    clip,        cameraClip, timecode,   thumbnail};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // "shotreport.column." followed by the raw value; callers look the title up in the current
    // language.
    std::string titleKey() const { return "shotreport.column." + std::string(rawValue()); }

    friend constexpr bool operator==(QMShotReportColumn, QMShotReportColumn) = default;

private:
    Value value_;
};

template <> struct std::hash<QMShotReportColumn> {
    std::size_t operator()(QMShotReportColumn column) const noexcept {
        return std::hash<std::int32_t>{}(column.value());
    }
};

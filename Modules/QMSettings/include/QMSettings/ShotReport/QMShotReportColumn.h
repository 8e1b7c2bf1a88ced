#pragma once
// One column of the camera section of the shot reports (CSV, PDF and the report sheet's preview).
// Stored by its raw value, the case name; allCases() is also the default column order.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <string>
#include <string_view>

struct QMShotReportColumnCases {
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
};

class QMShotReportColumn : public QMRawValueEnum<QMShotReportColumn, QMShotReportColumnCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    // The raw value is the case name, matched exactly.
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {fps, "fps"},
        {sensorFPS, "sensorFPS"},
        {shutter, "shutter"},
        {aperture, "aperture"},
        {ei, "ei"},
        {nd, "nd"},
        {wb, "wb"},
        {tint, "tint"},
        {focusDistance, "focusDistance"},
        {focalLength, "focalLength"},
        {lens, "lens"},
        {sensorMode, "sensorMode"},
        {codec, "codec"},
        {colorSpace, "colorSpace"},
        {reel, "reel"},
        {cameraReel, "cameraReel"},
        {clip, "clip"},
        {cameraClip, "cameraClip"},
        {timecode, "timecode"},
        {thumbnail, "thumbnail"},
    };

    std::string_view id() const { return rawValue(); }
    // "shotreport.column." followed by the raw value; callers look the title up in the current
    // language.
    std::string titleKey() const { return "shotreport.column." + std::string(rawValue()); }
};
static_assert(QMShotReportColumn::hasDistinctRows());

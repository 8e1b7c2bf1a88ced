#include <QMSettings/ShotReport/QMShotReportColumn.h>

std::string_view QMShotReportColumn::rawValue() const {
    switch (value_) {
    case fps:
        return "fps";
    case sensorFPS:
        return "sensorFPS";
    case shutter:
        return "shutter";
    case aperture:
        return "aperture";
    case ei:
        return "ei";
    case nd:
        return "nd";
    case wb:
        return "wb";
    case tint:
        return "tint";
    case focusDistance:
        return "focusDistance";
    case focalLength:
        return "focalLength";
    case lens:
        return "lens";
    case sensorMode:
        return "sensorMode";
    case codec:
        return "codec";
    case colorSpace:
        return "colorSpace";
    case reel:
        return "reel";
    case cameraReel:
        return "cameraReel";
    case clip:
        return "clip";
    case cameraClip:
        return "cameraClip";
    case timecode:
        return "timecode";
    case thumbnail:
        return "thumbnail";
    }
    return "fps";
}

std::optional<QMShotReportColumn> QMShotReportColumn::fromRawValue(std::string_view rawValue) {
    for (QMShotReportColumn column : allCases()) {
        if (column.rawValue() == rawValue) {
            return column;
        }
    }
    return std::nullopt;
}

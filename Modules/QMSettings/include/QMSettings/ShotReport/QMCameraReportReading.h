#pragma once
// One snapshot of the camera's report values (focus distance, SDI output colour space, ND density,
// exposure time), read from the camera metadata at one moment. Never written to JSON; clip metadata
// turns a fresh reading into report values and evidence.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMFoundationKit/QMDate.h>
#include <QMSettings/ShotReport/QMLensFocusDistance.h>
#include <QMSettings/ShotReport/QMSDIOutputColorSpace.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct QMCameraReportReading {
    // Note the parameter order: it differs from the field order. Values are stored unchanged.
    QMCameraReportReading(std::optional<QMLensFocusDistance> focusDistanceValue,
                          std::optional<QMSDIOutputColorSpace> sdiOutputColorSpaceValue,
                          QMDate observedAtValue, std::optional<std::string> timecodeValue,
                          std::optional<double> ndOpticalDensityValue,
                          std::optional<std::uint32_t> exposureTimeMicrosecondsValue);

    std::optional<QMLensFocusDistance> focusDistance;
    std::optional<QMSDIOutputColorSpace> sdiOutputColorSpace;
    // Optical density of the ND filter in the light path.
    std::optional<double> ndOpticalDensity;
    std::optional<std::uint32_t> exposureTimeMicroseconds;
    QMDate observedAt;
    // The input's timecode when the values were read.
    std::optional<std::string> timecode;

    friend bool operator==(const QMCameraReportReading&, const QMCameraReportReading&) = default;
};

template <> struct std::hash<QMCameraReportReading> {
    std::size_t operator()(const QMCameraReportReading& reading) const noexcept;
};

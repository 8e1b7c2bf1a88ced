#include "Shared/ClipRecordHashing.h"

#include <QMSettings/ShotReport/QMCameraReportReading.h>

QMCameraReportReading::QMCameraReportReading(std::optional<QMLensFocusDistance> focusDistanceValue,
                                             std::optional<QMSDIOutputColorSpace> sdiOutputColorSpaceValue,
                                             QMDate observedAtValue, std::optional<std::string> timecodeValue,
                                             std::optional<double> ndOpticalDensityValue,
                                             std::optional<std::uint32_t> exposureTimeMicrosecondsValue)
    : focusDistance(focusDistanceValue), sdiOutputColorSpace(sdiOutputColorSpaceValue),
      ndOpticalDensity(ndOpticalDensityValue), exposureTimeMicroseconds(exposureTimeMicrosecondsValue),
      observedAt(observedAtValue), timecode(std::move(timecodeValue)) {}

std::size_t
std::hash<QMCameraReportReading>::operator()(const QMCameraReportReading& reading) const noexcept {
    return ClipRecordHasher()
        .add(reading.focusDistance)
        .add(reading.sdiOutputColorSpace)
        .add(reading.ndOpticalDensity)
        .add(reading.exposureTimeMicroseconds)
        .add(reading.observedAt)
        .add(reading.timecode)
        .value();
}

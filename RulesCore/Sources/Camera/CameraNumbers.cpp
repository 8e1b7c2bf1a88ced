// Numbers of the ARRI metadata block. Each is accepted only within the range a camera can report;
// anything else (a field the camera leaves unset, a garbled block) reads as absent.

#include "Camera/CameraBlock.h"

#include <RulesCore/qm_core_camera.h>

using qm_core_detail::CameraBlock;
using qm_core_detail::CameraByteOrder;

namespace {

struct BlockNumbers {
    const CameraBlock& block;
    CameraByteOrder order;

    uint32_t u32(std::size_t offset) const { return qm_core_detail::cameraU32(block, offset, order); }
    int32_t i32(std::size_t offset) const { return static_cast<int32_t>(u32(offset)); }
    uint16_t u16(std::size_t offset) const { return qm_core_detail::cameraU16(block, offset, order); }
};

// Frame rates of the project frame-rate index 0..4.
constexpr double indexedFrameRates[] = {24000.0 / 1001.0, 24.0, 25.0, 30000.0 / 1001.0, 30.0};

// ND filter index 0..5 and the optical density x 1000 that each index must report.
constexpr uint16_t ndOpticalDensities[] = {0, 1400, 600, 1200, 2100, 1800};

} // namespace

extern "C" QMCoreCameraNumbers qm_core_camera_numbers(const uint8_t* block, size_t length) {
    QMCoreCameraNumbers numbers{};
    const CameraBlock view(block, length);
    const CameraByteOrder order = qm_core_detail::cameraNumbersByteOrder(view);
    if (order == CameraByteOrder::unknown) {
        return numbers;
    }
    const BlockNumbers read{view, order};

    numbers.cameraType = read.u32(356);
    numbers.irisRaw = read.u32(900);

    const uint32_t serial = read.u32(368);
    if (serial >= 1 && serial <= 99999999) {
        numbers.serialNumber = serial;
    }

    const uint32_t sensorMilliFps = read.u32(416);
    const bool sensorAccepted = sensorMilliFps >= 750 && sensorMilliFps <= 120000;
    if (sensorAccepted) {
        numbers.sensorFrameRate = sensorMilliFps / 1000.0;
        numbers.flags |= QM_CORE_CAMERA_HAS_SENSOR_FRAME_RATE;
    }
    const uint32_t rateIndex = read.u32(420);
    if (rateIndex <= 4) {
        numbers.frameRate = indexedFrameRates[rateIndex];
        numbers.flags |= QM_CORE_CAMERA_HAS_FRAME_RATE;
    } else if (sensorAccepted) {
        // No project rate index: the sensor runs at the recorded rate.
        numbers.frameRate = numbers.sensorFrameRate;
        numbers.flags |= QM_CORE_CAMERA_HAS_FRAME_RATE;
    }

    const uint32_t iso = read.u32(116);
    if (iso >= 160 && iso <= 6400) {
        numbers.iso = iso;
        numbers.flags |= QM_CORE_CAMERA_HAS_ISO;
    }
    const uint32_t kelvin = read.u32(92);
    if (kelvin >= 2000 && kelvin <= 11000) {
        numbers.colorTemperatureK = kelvin;
        numbers.flags |= QM_CORE_CAMERA_HAS_COLOR_TEMPERATURE;
    }
    const int32_t tint = read.i32(96);
    if (tint >= -15 && tint <= 15) {
        numbers.tint = tint;
        numbers.flags |= QM_CORE_CAMERA_HAS_TINT;
    }
    const uint32_t shutterTenths = read.u32(400);
    if (shutterTenths >= 50 && shutterTenths <= 3580) {
        numbers.shutterAngle = shutterTenths / 10.0;
        numbers.flags |= QM_CORE_CAMERA_HAS_SHUTTER_ANGLE;
    }
    const uint32_t focalMicrometres = read.u32(892);
    if (focalMicrometres >= 1 && focalMicrometres <= 2000000) {
        numbers.focalLengthMM = focalMicrometres / 1000.0;
        numbers.flags |= QM_CORE_CAMERA_HAS_FOCAL_LENGTH;
    }
    const uint32_t circle = read.u32(1268);
    if (circle <= 1) {
        numbers.circleTake = circle;
        numbers.flags |= QM_CORE_CAMERA_HAS_CIRCLE_TAKE;
    }
    return numbers;
}

extern "C" QMCoreCameraReportNumbers qm_core_camera_report_numbers(const uint8_t* block, size_t length) {
    QMCoreCameraReportNumbers numbers{};
    const CameraBlock view(block, length);
    const CameraByteOrder order = qm_core_detail::cameraNumbersByteOrder(view);
    if (order == CameraByteOrder::unknown) {
        return numbers;
    }
    const BlockNumbers read{view, order};

    const uint32_t focusUnit = read.u32(884);
    const int32_t focusRaw = read.i32(888);
    // A distance above 0, or exactly -1, which the camera sends as a value of its own.
    if (focusUnit <= 1 && (focusRaw > 0 || focusRaw == -1)) {
        numbers.focusDistanceUnit = focusUnit;
        numbers.focusDistanceRaw = focusRaw;
        numbers.flags |= QM_CORE_CAMERA_REPORT_HAS_FOCUS_DISTANCE;
    }
    const uint32_t colourSpace = read.u32(188);
    if (colourSpace == 0 || colourSpace == 2 || colourSpace == 0x32303230) {
        numbers.sdiOutputColorSpace = colourSpace;
        numbers.flags |= QM_CORE_CAMERA_REPORT_HAS_SDI_OUTPUT_COLOR_SPACE;
    }
    const int32_t exposure = read.i32(396);
    if (exposure >= 579 && exposure <= 41435) {
        numbers.exposureTimeMicroseconds = exposure;
        numbers.flags |= QM_CORE_CAMERA_REPORT_HAS_EXPOSURE_TIME;
    }
    const uint16_t ndIndex = read.u16(904);
    const uint16_t ndDensity = read.u16(906);
    if (ndIndex <= 5 && ndDensity == ndOpticalDensities[ndIndex]) {
        numbers.ndOpticalDensity = ndDensity;
        numbers.flags |= QM_CORE_CAMERA_REPORT_HAS_ND_OPTICAL_DENSITY;
    }
    return numbers;
}

#include <QMTimecode/QMCameraMetadataParser.h>
#include <RulesCore/qm_core_camera.h>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace {

using Block = std::array<std::uint8_t, QM_CORE_CAMERA_ARRI_BLOCK_SIZE>;

// The camera type code of the ALEXA 35, which leaves its model text empty.
constexpr std::uint32_t kALEXA35CameraType = 10;

std::string blockText(const Block& block, std::uint32_t kind) {
    std::array<std::uint8_t, QM_CORE_CAMERA_TEXT_MAXIMUM_LENGTH> text{};
    const std::int64_t length =
        qm_core_camera_text(block.data(), block.size(), kind, text.data(), text.size());
    if (length <= 0 || length > static_cast<std::int64_t>(text.size())) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text.data()), static_cast<std::size_t>(length));
}

void readTexts(const Block& block, QMCameraMetadataSnapshot& s) {
    s.lookName = blockText(block, QM_CORE_CAMERA_TEXT_LOOK_NAME);
    s.cameraModel = blockText(block, QM_CORE_CAMERA_TEXT_CAMERA_MODEL);
    s.lensModel = blockText(block, QM_CORE_CAMERA_TEXT_LENS_MODEL);
    s.scene = blockText(block, QM_CORE_CAMERA_TEXT_SCENE);
    s.takeName = blockText(block, QM_CORE_CAMERA_TEXT_TAKE_NAME);
    s.director = blockText(block, QM_CORE_CAMERA_TEXT_DIRECTOR);
    s.cinematographer = blockText(block, QM_CORE_CAMERA_TEXT_CINEMATOGRAPHER);
    s.production = blockText(block, QM_CORE_CAMERA_TEXT_PRODUCTION);
    s.company = blockText(block, QM_CORE_CAMERA_TEXT_COMPANY);
    s.location = blockText(block, QM_CORE_CAMERA_TEXT_LOCATION);
    s.reel = blockText(block, QM_CORE_CAMERA_TEXT_REEL);
    s.clipName = blockText(block, QM_CORE_CAMERA_TEXT_CLIP_NAME);
    s.filenameReel = blockText(block, QM_CORE_CAMERA_TEXT_FILENAME_REEL);
}

// The lens iris arrives in thousandths of a stop, where stop 1 is T1 and each stop doubles the area.
std::optional<double> tStopOfIris(std::uint32_t irisRaw) {
    if (irisRaw == 0) {
        return std::nullopt;
    }
    const double tStop = std::pow(2.0, (static_cast<double>(irisRaw) / 1000.0 - 1.0) / 2.0);
    if (qm_core_camera_tstop_valid(tStop) == 0) {
        return std::nullopt;
    }
    return tStop;
}

void readNumbers(const Block& block, QMCameraMetadataSnapshot& s) {
    const QMCoreCameraNumbers n = qm_core_camera_numbers(block.data(), block.size());
    const auto has = [&](std::uint32_t bit) { return (n.flags & bit) != 0; };
    if (has(QM_CORE_CAMERA_HAS_FRAME_RATE)) {
        s.fps = n.frameRate;
    }
    if (has(QM_CORE_CAMERA_HAS_SENSOR_FRAME_RATE)) {
        s.sensorFPS = n.sensorFrameRate;
    }
    if (has(QM_CORE_CAMERA_HAS_ISO)) {
        s.iso = static_cast<std::int32_t>(n.iso);
    }
    if (has(QM_CORE_CAMERA_HAS_COLOR_TEMPERATURE)) {
        s.colorTempK = static_cast<std::int32_t>(n.colorTemperatureK);
    }
    if (has(QM_CORE_CAMERA_HAS_TINT)) {
        s.tint = n.tint;
    }
    if (has(QM_CORE_CAMERA_HAS_SHUTTER_ANGLE)) {
        s.shutterAngle = n.shutterAngle;
    }
    if (has(QM_CORE_CAMERA_HAS_FOCAL_LENGTH)) {
        s.lensFocalMM = n.focalLengthMM;
    }
    if (has(QM_CORE_CAMERA_HAS_CIRCLE_TAKE)) {
        s.circleTake = n.circleTake != 0;
    }
    if (s.cameraModel.empty() && n.cameraType == kALEXA35CameraType) {
        s.cameraModel = "ALEXA 35";
    }
    if (n.serialNumber != 0) {
        s.cameraSerialNumber = std::to_string(n.serialNumber);
    }
    s.lensFStop = tStopOfIris(n.irisRaw);
}

void readReportNumbers(const Block& block, QMCameraMetadataSnapshot& s) {
    const QMCoreCameraReportNumbers r = qm_core_camera_report_numbers(block.data(), block.size());
    const auto has = [&](std::uint32_t bit) { return (r.flags & bit) != 0; };
    if (has(QM_CORE_CAMERA_REPORT_HAS_FOCUS_DISTANCE)) {
        s.lensFocusDistanceUnit = static_cast<std::uint8_t>(r.focusDistanceUnit != 0 ? 1 : 0);
        s.lensFocusDistanceRaw = r.focusDistanceRaw;
    }
    if (has(QM_CORE_CAMERA_REPORT_HAS_SDI_OUTPUT_COLOR_SPACE)) {
        s.sdiOutputColorSpace = r.sdiOutputColorSpace;
    }
    if (has(QM_CORE_CAMERA_REPORT_HAS_EXPOSURE_TIME)) {
        s.reportExposureTimeMicroseconds = static_cast<std::uint32_t>(r.exposureTimeMicroseconds);
    }
    if (has(QM_CORE_CAMERA_REPORT_HAS_ND_OPTICAL_DENSITY)) {
        s.reportNDOpticalDensity = static_cast<double>(r.ndOpticalDensity) / 1000.0;
    }
}

} // namespace

bool QMParseARRISDIMetadata(std::span<const QMCameraAncPacket> packets, QMCameraMetadataSnapshot& snapshot) {
    if (packets.empty()) {
        return false;
    }
    std::vector<QMCoreCameraLinkedPacket> records;
    records.reserve(packets.size());
    for (const QMCameraAncPacket& packet : packets) {
        records.push_back(QMCoreCameraLinkedPacket{packet.payload.data(),
                                                   static_cast<std::int64_t>(packet.payload.size()),
                                                   packet.did, packet.sdid, 0});
    }
    Block block{};
    if (qm_core_camera_extract_arri_linked(records.data(), records.size(), block.data(), block.size()) == 0) {
        return false;
    }

    QMCameraMetadataSnapshot fresh;
    fresh.protocol = kQMCameraMetadataARRIProtocol;
    fresh.cameraMake = kQMCameraMetadataARRIMake;
    readTexts(block, fresh);
    readNumbers(block, fresh);
    readReportNumbers(block, fresh);
    if (!fresh.hasAnyValue()) {
        return false;
    }
    snapshot = std::move(fresh);
    return true;
}

bool QMParseCameraMetadata(std::span<const QMCameraAncPacket> packets, QMCameraMetadataSnapshot& snapshot) {
    return QMParseARRISDIMetadata(packets, snapshot);
}

bool QMCameraStatusPacketsReportRecording(std::span<const QMCameraAncPacket> packets) {
    std::uint8_t state = 0;
    for (const QMCameraAncPacket& packet : packets) {
        const std::uint8_t firstByte = packet.payload.empty() ? 0 : packet.payload.front();
        const std::uint8_t lastByte = packet.payload.empty() ? 0 : packet.payload.back();
        state = qm_core_camera_status_step(state, packet.did, packet.sdid, packet.payload.size(), firstByte,
                                           lastByte);
    }
    return qm_core_camera_status_recording(state) != 0;
}

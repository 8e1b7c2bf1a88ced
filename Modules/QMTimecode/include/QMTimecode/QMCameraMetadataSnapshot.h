#pragma once
// What a camera last told us about itself and its shot, decoded from its SDI ancillary metadata.
// A plain value: copy it freely. It is built on a capture thread and read wherever its copy goes;
// the publisher that keeps the newest one is guarded by its owner.
//
// Field names double as the keys of the dictionary the engine bridge hands to the view layer, so
// keep them as they are. Texts are the camera's bytes (UTF-8 or printable ASCII), empty when the
// camera sends none; every optional is absent when the camera sends nothing usable.

#include <cstdint>
#include <optional>
#include <string>

struct QMCameraMetadataSnapshot {
    std::string protocol;
    std::string cameraMake;
    std::string cameraModel;
    // Decimal.
    std::string cameraSerialNumber;
    std::string clipName;
    std::string reel;
    // The reel as it appears in the camera's file names.
    std::string filenameReel;
    std::string scene;
    std::string takeName;
    std::string director;
    std::string cinematographer;
    std::string production;
    std::string company;
    std::string location;
    std::string lookName;
    std::string lensModel;

    // Project frame rate and sensor frame rate, frames per second.
    std::optional<double> fps;
    std::optional<double> sensorFPS;
    // Exposure index.
    std::optional<std::int32_t> iso;
    // White balance in kelvin and its tint.
    std::optional<std::int32_t> colorTempK;
    std::optional<std::int32_t> tint;
    // Degrees.
    std::optional<double> shutterAngle;
    // Millimetres.
    std::optional<double> lensFocalMM;
    // T-stop.
    std::optional<double> lensFStop;
    std::optional<bool> circleTake;

    // Focus distance as the camera reports it; unit and raw value are present together. The unit is
    // 0 or 1 and passes through with the raw value unconverted.
    std::optional<std::uint8_t> lensFocusDistanceUnit;
    std::optional<std::int32_t> lensFocusDistanceRaw;
    // The camera's own SDI output colour space code, passed through.
    std::optional<std::uint32_t> sdiOutputColorSpace;
    // ND filter optical density (e.g. 0.6).
    std::optional<double> reportNDOpticalDensity;
    std::optional<std::uint32_t> reportExposureTimeMicroseconds;

    // Bookkeeping set by QMCameraMetadataPublisher.
    std::uint64_t revision = 0;
    std::uint64_t observationSequence = 0;
    // Wall-clock seconds since the epoch.
    std::optional<double> observationTime;
    std::optional<double> recordFlagHighSince;

    // Whether the camera told us anything about its make, shot, crew, look, lens or exposure. The
    // protocol, company, serial number, file-name reel and the report-only numbers do not count.
    bool hasAnyValue() const;

    // Same shot content: the sixteen texts byte for byte and fps through circleTake (presence and
    // value). Focus distance, SDI colour space, ND, exposure time and bookkeeping are ignored, so a
    // lens pull or an ND change does not count as new metadata.
    bool semanticallyEquals(const QMCameraMetadataSnapshot& other) const;

    friend bool operator==(const QMCameraMetadataSnapshot&, const QMCameraMetadataSnapshot&) = default;
};

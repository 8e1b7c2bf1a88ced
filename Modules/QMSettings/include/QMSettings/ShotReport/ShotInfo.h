#pragma once
// The camera, lens, exposure and look information recorded with one take: clip and camera names,
// the start timecode and the finished file's timecode, exposure and lens values, frame rates, the
// ASC CDL and LUT in force, the colour spaces, the composite in force, the ND filter, and the camera
// report values with their provenance. The recording side builds one when a take starts and
// completes it when the file is finalised; it travels inside the take's RecordedClip into the
// recent-clip store, the shot library, delivery and the shot reports.
//
// A plain value: every field can be changed; copy it freely; any thread. Create it with designated
// initialisers in field order (fields 1 to 10, the report values, are set on the new value by the
// caller; the rest are the creation parameters and carry their defaults).

#include <QMBase/QMExpected.h>
#include <QMSettings/Delivery/NLEFinalFileTimecode.h>
#include <QMSettings/Look/CDLGradeFields.h>
#include <QMSettings/Look/CDLProcessingStyle.h>
#include <QMSettings/ShotReport/LensAperture.h>
#include <QMSettings/ShotReport/LensApertureKind.h>
#include <QMSettings/ShotReport/QMLensFocusDistance.h>
#include <QMSettings/ShotReport/QMSDIOutputColorSpace.h>
#include <QMSettings/ShotReport/QMShotReportEvidence.h>
#include <QMSettings/Take/ClipMetadataFields.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <QMSettings/Viewer/CompPreset.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ShotInfo {
    // --- Report values (not creation parameters) ---
    std::optional<std::uint32_t> cameraExposureTimeMicroseconds{};
    // Evidence keyed by shot report column raw value ("focusDistance", "colorSpace", "nd", "lens",
    // "reel", "timecode", ...) plus "exposureTime".
    std::optional<QMShotReportEvidenceMap> reportCameraFields{};
    std::optional<QMShotReportEvidenceMap> reportHUDFields{};
    std::optional<QMLensFocusDistance> lensFocusDistance{};
    std::optional<QMSDIOutputColorSpace> sdiOutputColorSpace{};
    std::optional<std::string> lensModel{};
    // Differs from fps when shooting off-speed.
    std::optional<double> sensorFPS{};
    std::optional<std::string> cameraReel{};
    std::optional<std::string> cameraClip{};
    std::optional<std::string> reportStartTimecode{};

    // --- Creation parameters ---
    std::string clipName{};
    std::string cameraMake{};
    std::string cameraModel{};
    std::optional<std::string> notes{};
    // Name of the metadata protocol that delivered the camera values.
    std::optional<std::string> cameraMetadataSource{};
    // Start timecode of the take; empty when none is known.
    std::string timecode{};
    std::optional<NLEFinalFileTimecode> finalFileTimecode{};
    // The camera values; lensFStop is an f-number or a T-stop, as lensApertureKind says.
    QM_CLIP_CAMERA_VALUES(QM_CLIP_FIELD_DECLARATION)
    std::optional<LensApertureKind> lensApertureKind{};
    // The CDL grade in force: cdlEnabled to cdlAmount (Look/CDLGradeFields.h).
    QM_CDL_GRADE_FIELDS(QM_RECORD_FIELD_DECLARATION)
    std::optional<CDLProcessingStyle> cdlProcessingStyle{};
    // The CDL was burnt into the recorded picture.
    std::optional<bool> cdlBaked{};
    // Empty when no LUT was in force.
    std::string lutName{};
    std::string inputColorSpace{};
    std::string outputColorSpace{};
    std::optional<CompPreset> comp{};
    std::optional<bool> compositeBaked{};
    std::optional<double> ndOpticalDensity{};

    // lensFStop with its kind (unknown when none is stored); none when lensFStop is absent, not finite
    // or not greater than 0.
    std::optional<LensAperture> lensAperture() const;

    // Every field as visit(name, member) or, where the member has its own JSON coding,
    // visit(name, member, coding): the order of hashing and of reading. Defined beside the coding,
    // for this record's own use.
    template <class Self, class Visit> static void forEachField(Self& info, Visit&& visit);

    friend bool operator==(const ShotInfo&, const ShotInfo&) = default;
};

template <> struct std::hash<ShotInfo> { std::size_t operator()(const ShotInfo& info) const noexcept; };

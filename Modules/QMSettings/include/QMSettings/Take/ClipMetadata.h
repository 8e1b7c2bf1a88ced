#pragma once
// The metadata of the next take of one capture input, as the operator and the camera fill it in:
// slate and crew values, the visible camera values that are written with the take, the values last
// received from the camera (SDI camera metadata or the camera's HUD reading) beside them with a
// per-field epoch, and the camera report values with their provenance.
//
// Visible values and received values are kept apart: a visible value the operator edited carries a
// user-edited mark that no automatic operation overrides, and a received value counts as current only
// while its epoch stamp equals the record's epoch, which the view layer advances with every new take.
//
// Every Source holds one. A plain value with no synchronisation of its own: it is read and changed as
// part of its Source under whatever discipline the owner of the source list keeps (the main thread).
// Construct it with designated initialisers in field order; every field has its default (the empty
// braces on the fields keep designated initialisation free of missing-initialiser warnings).

#include <QMFoundationKit/QMDate.h>
#include <QMSettings/ShotReport/LensAperture.h>
#include <QMSettings/ShotReport/LensApertureKind.h>
#include <QMSettings/ShotReport/QMCameraReportReading.h>
#include <QMSettings/ShotReport/QMLensFocusDistance.h>
#include <QMSettings/ShotReport/QMSDIOutputColorSpace.h>
#include <QMSettings/ShotReport/QMShotReportEvidence.h>
#include <QMSettings/Take/ClipMetadataFields.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ClipMetadata {
    // The fields that carry a user-edited mark.
    enum class AutoFillField {
        clipName,
        reel,
        cameraLabel,
        scene,
        take,
        fps,
        iso,
        colorTempK,
        tint,
        shutterAngle,
        lensFocalMM,
        lensFStop,
        ndOpticalDensity,
    };

    // The camera reel and the shorter reel token that file names use in its place.
    struct ConfirmedFilenameReel {
        std::string cameraReel;
        std::string token;
        friend bool operator==(const ConfirmedFilenameReel&, const ConfirmedFilenameReel&) = default;
    };

    // How long SDI wire metadata and camera report readings stay fresh, in seconds.
    static constexpr double sdiWireFreshnessWindow = 3.0;
    // The report keys that stampReportReadings keeps.
    static constexpr std::string_view reportKeyFocusDistance = "focusDistance";
    static constexpr std::string_view reportKeyColorSpace = "colorSpace";
    static constexpr std::string_view reportKeyND = "nd";
    static constexpr std::string_view reportKeyExposureTime = "exposureTime";

    // Report values from the camera's metadata and from the camera HUD reading, keyed by report field.
    std::optional<QMShotReportEvidenceMap> reportCameraFields{};
    std::optional<QMShotReportEvidenceMap> reportHUDFields{};
    // The values of the last fresh camera report reading.
    std::optional<QMLensFocusDistance> reportFocusDistance{};
    std::optional<QMSDIOutputColorSpace> reportSDIOutputColorSpace{};
    std::optional<double> reportNDOpticalDensity{};
    std::optional<std::uint32_t> reportExposureTimeMicroseconds{};

    // The slate and crew values and the visible camera values written with the take.
    QM_CLIP_SLATE_FIELDS(QM_CLIP_FIELD_DECLARATION)
    QM_CLIP_CAMERA_VALUES(QM_CLIP_FIELD_DECLARATION)
    // The aperture stamp stored with lensFStop: the value it was set with and its kind.
    std::optional<LensAperture> lensApertureScale{};
    std::optional<double> ndOpticalDensity{};

    // User-edited marks: automatic values do not replace a marked visible value.
    QM_CLIP_EDIT_MARKS(QM_CLIP_FIELD_DECLARATION)
    bool userEditedNDOpticalDensity = false;

    // Values received from the camera.
    std::optional<std::string> sdiAutoClipName{};
    std::optional<std::string> sdiAutoReel{};
    // The reel and clip name as the camera prints them.
    std::optional<std::string> sdiAutoReelDisplay{};
    std::optional<std::string> sdiAutoClipDisplay{};
    // The reel token used in file names, a shorter prefix of the camera reel.
    std::optional<std::string> sdiAutoFilenameReel{};
    std::optional<double> sdiAutoFPS{};
    std::optional<std::int64_t> sdiAutoISO{};
    std::optional<std::int64_t> sdiAutoColorTempK{};
    std::optional<std::int64_t> sdiAutoTint{};
    std::optional<double> sdiAutoShutterAngle{};
    std::optional<double> sdiAutoLensFocalMM{};
    std::optional<double> sdiAutoLensFStop{};
    // The aperture stamp received with sdiAutoLensFStop.
    std::optional<LensAperture> lensApertureSDIAutoScale{};
    std::optional<double> sdiAutoNDOpticalDensity{};
    std::optional<std::string> sdiAutoScene{};
    std::optional<std::string> sdiAutoTakeName{};
    std::optional<std::string> sdiAutoCameraMake{};
    std::optional<std::string> sdiAutoCameraModel{};
    std::optional<std::string> sdiAutoCameraSerialNumber{};
    std::optional<std::string> sdiAutoDirector{};
    std::optional<std::string> sdiAutoCinematographer{};
    std::optional<std::string> sdiAutoProduction{};
    std::optional<std::string> sdiAutoCompany{};
    std::optional<std::string> sdiAutoLocation{};
    std::optional<std::string> sdiAutoLookName{};
    std::optional<std::string> sdiAutoLensModel{};
    std::optional<double> sdiAutoSensorFPS{};
    std::optional<bool> sdiAutoCircleTake{};
    // When camera metadata was last received, and the name of its protocol ("ARRI SDI Metadata").
    std::optional<QMDate> sdiAutoLastSeen{};
    std::string sdiAutoProtocol{};

    // The current epoch of received values; it wraps.
    std::uint64_t sdiAutoEpoch = 0;
    // The epoch in which each received value was stamped.
    std::uint64_t sdiAutoClipNameEpoch = 0;
    std::uint64_t sdiAutoReelEpoch = 0;
    std::uint64_t sdiAutoFPSEpoch = 0;
    std::uint64_t sdiAutoISOEpoch = 0;
    std::uint64_t sdiAutoColorTempKEpoch = 0;
    std::uint64_t sdiAutoTintEpoch = 0;
    std::uint64_t sdiAutoShutterAngleEpoch = 0;
    std::uint64_t sdiAutoLensFocalMMEpoch = 0;
    std::uint64_t sdiAutoLensFStopEpoch = 0;
    std::uint64_t sdiAutoLensModelEpoch = 0;
    std::uint64_t sdiAutoNDOpticalDensityEpoch = 0;
    std::uint64_t sdiAutoSensorFPSEpoch = 0;

    // --- Slate values ---

    // True when no slate or crew text is set (no trimming), there are no keywords and the take is not
    // a test clip; camera values, the reel number, marks and received values do not count.
    bool isEmpty() const;
    // The number of reel digits (number characters after the reel's leading letters), at least 3.
    std::int64_t derivedReelDigitWidth() const;
    // Stores the reel; its leading letters become the camera label unless the label is locked or
    // edited, and its digits, when they parse as a base-10 integer, become the reel number.
    void setReel(std::string newReel);
    // Rebuilds the reel as its leading letters and the number (clamped below at 0) zero-padded to the
    // previous digit width; whatever followed the digits is dropped.
    void setReelNumber(std::int64_t number);
    // Sets the label and locks it as edited by hand.
    void setCameraLabelManually(std::string label);
    // Unlocking also clears the edited mark and re-derives the label from the reel.
    void setCameraLabelLocked(bool locked);

    // --- Aperture ---

    // Sets lensFStop and its stamp (no stamp unless the value is positive and finite).
    void setLensAperture(std::optional<double> value, std::optional<LensApertureKind> kind);
    // The aperture of the visible value, with the stamp's kind while the stamp still matches it.
    std::optional<LensAperture> lensAperture() const;
    // unknown unless the stamp and the value are both present and the stamp was made with this value.
    static LensApertureKind stampedKind(const std::optional<LensAperture>& stamp,
                                        std::optional<double> value);

    // --- User-edited marks ---

    // Marking cameraLabel also locks it.
    void markUserEdited(AutoFillField field);
    // Resetting cameraLabel leaves the lock as it is.
    void resetUserEdited(AutoFillField field);
    bool isUserEdited(AutoFillField field) const;
    // Clears every mark; the label lock stays.
    void resetAllUserEdited();

    // --- Epochs and current received values ---

    void advanceSDIAutoEpoch();
    // Each answers the received value while its epoch stamp equals sdiAutoEpoch, else none.
    std::optional<std::string> currentSDIAutoClipName() const;
    std::optional<std::string> currentSDIAutoClipDisplay() const;
    std::optional<std::string> currentSDIAutoReel() const;
    std::optional<std::string> currentSDIAutoReelDisplay() const;
    std::optional<double> currentSDIAutoFPS() const;
    std::optional<std::int64_t> currentSDIAutoISO() const;
    std::optional<std::int64_t> currentSDIAutoColorTempK() const;
    std::optional<std::int64_t> currentSDIAutoTint() const;
    std::optional<double> currentSDIAutoShutterAngle() const;
    std::optional<double> currentSDIAutoLensFocalMM() const;
    std::optional<double> currentSDIAutoLensFStop() const;
    std::optional<std::string> currentSDIAutoLensModel() const;
    std::optional<double> currentSDIAutoNDOpticalDensity() const;
    std::optional<double> currentSDIAutoSensorFPS() const;
    std::optional<LensAperture> currentSDIAutoLensAperture() const;
    // The visible aperture, else the current received one.
    std::optional<LensAperture> resolvedLensAperture() const;
    // Makes the received value stale at once (the value itself stays).
    void withdrawSDIAutoSensorFPS();
    // As above; also clears the visible ND unless the operator edited it.
    void withdrawSDIAutoNDOpticalDensity();
    // For a new take: empties the visible camera values and clip name the operator did not edit.
    // Reel, scene, camera label and every received value and epoch stay.
    void clearAutoFilledVisibleFieldsPreservingUserEdits();

    // --- Reel received from the camera ---

    // Stores the received reel in the current epoch; an empty token or printed form is stored as none.
    // No visible field changes.
    void stampSDIAutoReel(std::string cameraReel, std::optional<std::string> filenameToken,
                          std::optional<std::string> printed);
    // The received reel and its filename token while the operator has not edited the reel and the
    // reel still equals the received reel exactly. Epochs are not consulted.
    std::optional<ConfirmedFilenameReel> confirmedFilenameReel() const;
    // The reel that file names use: the confirmed token, else the reel.
    std::string filenameReel() const;
    // Puts back a confirmed pair kept by a saved configuration, as a received reel that is not
    // current. Does nothing unless no reel was received, the reel is not edited and equals cameraReel,
    // and token is a non-empty proper prefix of cameraReel.
    void restoreConfirmedFilenameReel(const std::string& cameraReel, const std::string& token);

    // --- Freshness and report readings ---

    // True when the last received protocol is SDI camera metadata ("SDI Metadata", any case) and it
    // was received at most sdiWireFreshnessWindow before now (a later time counts as fresh).
    bool carriesFreshSDIWireMetadata(QMDate now) const;
    // Takes the report values of a fresh reading (observed 0 to sdiWireFreshnessWindow seconds before
    // now), or clears them, and keeps the four camera report keys in reportCameraFields in step.
    void stampReportReadings(const std::optional<QMCameraReportReading>& reading, QMDate now);

    // Every field as visit(name, member): the report values, the shared clip metadata fields, the
    // aperture stamp, the ND value and mark, the received values and their epochs. Hashing runs over
    // it.
    template <class Self, class Visit> static void forEachField(Self& metadata, Visit&& visit) {
        visit("reportCameraFields", metadata.reportCameraFields);
        visit("reportHUDFields", metadata.reportHUDFields);
        visit("reportFocusDistance", metadata.reportFocusDistance);
        visit("reportSDIOutputColorSpace", metadata.reportSDIOutputColorSpace);
        visit("reportNDOpticalDensity", metadata.reportNDOpticalDensity);
        visit("reportExposureTimeMicroseconds", metadata.reportExposureTimeMicroseconds);
        forEachClipMetadataField(metadata, visit);
        visit("lensApertureScale", metadata.lensApertureScale);
        visit("ndOpticalDensity", metadata.ndOpticalDensity);
        visit("userEditedNDOpticalDensity", metadata.userEditedNDOpticalDensity);
        visit("sdiAutoClipName", metadata.sdiAutoClipName);
        visit("sdiAutoReel", metadata.sdiAutoReel);
        visit("sdiAutoReelDisplay", metadata.sdiAutoReelDisplay);
        visit("sdiAutoClipDisplay", metadata.sdiAutoClipDisplay);
        visit("sdiAutoFilenameReel", metadata.sdiAutoFilenameReel);
        visit("sdiAutoFPS", metadata.sdiAutoFPS);
        visit("sdiAutoISO", metadata.sdiAutoISO);
        visit("sdiAutoColorTempK", metadata.sdiAutoColorTempK);
        visit("sdiAutoTint", metadata.sdiAutoTint);
        visit("sdiAutoShutterAngle", metadata.sdiAutoShutterAngle);
        visit("sdiAutoLensFocalMM", metadata.sdiAutoLensFocalMM);
        visit("sdiAutoLensFStop", metadata.sdiAutoLensFStop);
        visit("lensApertureSDIAutoScale", metadata.lensApertureSDIAutoScale);
        visit("sdiAutoNDOpticalDensity", metadata.sdiAutoNDOpticalDensity);
        visit("sdiAutoScene", metadata.sdiAutoScene);
        visit("sdiAutoTakeName", metadata.sdiAutoTakeName);
        visit("sdiAutoCameraMake", metadata.sdiAutoCameraMake);
        visit("sdiAutoCameraModel", metadata.sdiAutoCameraModel);
        visit("sdiAutoCameraSerialNumber", metadata.sdiAutoCameraSerialNumber);
        visit("sdiAutoDirector", metadata.sdiAutoDirector);
        visit("sdiAutoCinematographer", metadata.sdiAutoCinematographer);
        visit("sdiAutoProduction", metadata.sdiAutoProduction);
        visit("sdiAutoCompany", metadata.sdiAutoCompany);
        visit("sdiAutoLocation", metadata.sdiAutoLocation);
        visit("sdiAutoLookName", metadata.sdiAutoLookName);
        visit("sdiAutoLensModel", metadata.sdiAutoLensModel);
        visit("sdiAutoSensorFPS", metadata.sdiAutoSensorFPS);
        visit("sdiAutoCircleTake", metadata.sdiAutoCircleTake);
        visit("sdiAutoLastSeen", metadata.sdiAutoLastSeen);
        visit("sdiAutoProtocol", metadata.sdiAutoProtocol);
        visit("sdiAutoEpoch", metadata.sdiAutoEpoch);
        visit("sdiAutoClipNameEpoch", metadata.sdiAutoClipNameEpoch);
        visit("sdiAutoReelEpoch", metadata.sdiAutoReelEpoch);
        visit("sdiAutoFPSEpoch", metadata.sdiAutoFPSEpoch);
        visit("sdiAutoISOEpoch", metadata.sdiAutoISOEpoch);
        visit("sdiAutoColorTempKEpoch", metadata.sdiAutoColorTempKEpoch);
        visit("sdiAutoTintEpoch", metadata.sdiAutoTintEpoch);
        visit("sdiAutoShutterAngleEpoch", metadata.sdiAutoShutterAngleEpoch);
        visit("sdiAutoLensFocalMMEpoch", metadata.sdiAutoLensFocalMMEpoch);
        visit("sdiAutoLensFStopEpoch", metadata.sdiAutoLensFStopEpoch);
        visit("sdiAutoLensModelEpoch", metadata.sdiAutoLensModelEpoch);
        visit("sdiAutoNDOpticalDensityEpoch", metadata.sdiAutoNDOpticalDensityEpoch);
        visit("sdiAutoSensorFPSEpoch", metadata.sdiAutoSensorFPSEpoch);
    }

    friend bool operator==(const ClipMetadata&, const ClipMetadata&) = default;
};

template <> struct std::hash<ClipMetadata> {
    std::size_t operator()(const ClipMetadata& metadata) const noexcept;
};

#pragma once
// One source's clip metadata as the configuration document keeps it (the "metadata" member of a saved
// source): the operator's slate, crew and camera values with their user-edit guards, and the
// confirmed filename reel. It holds none of the report readings and none of the camera's own values
// or epochs, and the aperture's stored value is reduced to its kind.
// `v3ValueFieldsPresent` tells whether the stored object carried the camera values (it had a
// "clipName" member); it is never written. The document reader clears the value guards of a record
// without them (clearLegacyOrphanedValueGuards) and the storage policy refuses a document whose
// values fail hasValidV3PersistedValues.
// A plain value: copy it freely; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/ShotReport/LensApertureKind.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Take/ClipMetadataFields.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SavedConfirmedFilenameReel {
    std::string cameraReel;
    std::string token;

    friend bool operator==(const SavedConfirmedFilenameReel&, const SavedConfirmedFilenameReel&) = default;
};

struct SavedClipMetadata {
    // The slate, crew and camera values; cameraLabelLocked is true whenever userEditedCameraLabel is
    // (construction and decoding see to it).
    QM_CLIP_SLATE_FIELDS(QM_CLIP_FIELD_DECLARATION)
    QM_CLIP_CAMERA_VALUES(QM_CLIP_FIELD_DECLARATION)
    // The kind of lensFStop; never unknown: that kind is stored as nothing.
    std::optional<LensApertureKind> lensApertureKind{};
    std::optional<double> ndOpticalDensity{};
    bool v3ValueFieldsPresent = true;
    QM_CLIP_EDIT_MARKS(QM_CLIP_FIELD_DECLARATION)
    bool userEditedNDOpticalDensity = false;
    std::optional<std::string> filenameReelToken{};
    std::optional<std::string> filenameReelTokenCameraReel{};

    // The stored members as visit(name, member), in reading order; the aperture kind is coded apart
    // (it reads leniently) and v3ValueFieldsPresent is never stored.
    template <class Self, class Visit> static void forEachStoredField(Self& metadata, Visit&& visit) {
        forEachClipMetadataField(metadata, visit);
        visit("ndOpticalDensity", metadata.ndOpticalDensity);
        visit("userEditedNDOpticalDensity", metadata.userEditedNDOpticalDensity);
        visit("filenameReelToken", metadata.filenameReelToken);
        visit("filenameReelTokenCameraReel", metadata.filenameReelTokenCameraReel);
    }

    // Every field at its default.
    SavedClipMetadata() = default;
    // The 38 values; cameraLabelLocked is or-ed with userEditedCameraLabel, the aperture kind goes
    // through LensApertureKind::stored, the confirmed reel fills the two filename reel texts, and
    // v3ValueFieldsPresent is true.
    SavedClipMetadata(std::string scene, std::string shot, std::string reel, std::int64_t reelNumber,
                      std::string cameraLabel, bool cameraLabelLocked, bool userEditedCameraLabel,
                      std::string cameraMake, std::string cameraModel, std::string director,
                      std::string cinematographer, std::string production, std::string notes,
                      std::vector<std::string> keywords, bool isTestClip, std::string clipName,
                      std::optional<double> fps, std::optional<std::int64_t> iso,
                      std::optional<std::int64_t> colorTempK, std::optional<std::int64_t> tint,
                      std::optional<double> shutterAngle, std::optional<double> lensFocalMM,
                      std::optional<double> lensFStop, std::optional<LensApertureKind> lensApertureKind,
                      std::optional<double> ndOpticalDensity, bool userEditedClipName, bool userEditedReel,
                      bool userEditedScene, bool userEditedTake, bool userEditedFPS, bool userEditedISO,
                      bool userEditedColorTempK, bool userEditedTint, bool userEditedShutterAngle,
                      bool userEditedLensFocalMM, bool userEditedLensFStop, bool userEditedNDOpticalDensity,
                      std::optional<SavedConfirmedFilenameReel> confirmedFilenameReel);

    // Present only when both filename reel texts are.
    std::optional<SavedConfirmedFilenameReel> confirmedFilenameReel() const;
    // Clip name at most 1,024 characters; fps, shutter angle, focal length and stop finite when
    // present; ND density finite and within 0...3 when present.
    bool hasValidV3PersistedValues() const;
    // Clears userEditedClipName and the eight value guards; the reel, scene, take and camera label
    // guards stay.
    void clearLegacyOrphanedValueGuards();

    friend bool operator==(const SavedClipMetadata&, const SavedClipMetadata&) = default;
};

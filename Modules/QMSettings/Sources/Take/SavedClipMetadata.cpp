#include "Source/SavedSourceJSON.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Shared/TextGraphemeClusters.h>
#include <QMSettings/Take/SavedClipMetadata.h>
#include <cmath>
#include <utility>

SavedClipMetadata::SavedClipMetadata(
    std::string scene_, std::string shot_, std::string reel_, std::int64_t reelNumber_,
    std::string cameraLabel_, bool cameraLabelLocked_, bool userEditedCameraLabel_, std::string cameraMake_,
    std::string cameraModel_, std::string director_, std::string cinematographer_, std::string production_,
    std::string notes_, std::vector<std::string> keywords_, bool isTestClip_, std::string clipName_,
    std::optional<double> fps_, std::optional<std::int64_t> iso_, std::optional<std::int64_t> colorTempK_,
    std::optional<std::int64_t> tint_, std::optional<double> shutterAngle_,
    std::optional<double> lensFocalMM_, std::optional<double> lensFStop_,
    std::optional<LensApertureKind> lensApertureKind_, std::optional<double> ndOpticalDensity_,
    bool userEditedClipName_, bool userEditedReel_, bool userEditedScene_, bool userEditedTake_,
    bool userEditedFPS_, bool userEditedISO_, bool userEditedColorTempK_, bool userEditedTint_,
    bool userEditedShutterAngle_, bool userEditedLensFocalMM_, bool userEditedLensFStop_,
    bool userEditedNDOpticalDensity_, std::optional<SavedConfirmedFilenameReel> confirmedFilenameReel_)
    : scene(std::move(scene_)), shot(std::move(shot_)), reel(std::move(reel_)),
      clipName(std::move(clipName_)), reelNumber(reelNumber_), cameraLabel(std::move(cameraLabel_)),
      cameraLabelLocked(cameraLabelLocked_ || userEditedCameraLabel_),
      userEditedCameraLabel(userEditedCameraLabel_), cameraMake(std::move(cameraMake_)),
      cameraModel(std::move(cameraModel_)), director(std::move(director_)),
      cinematographer(std::move(cinematographer_)), production(std::move(production_)),
      notes(std::move(notes_)), keywords(std::move(keywords_)), isTestClip(isTestClip_), iso(iso_),
      colorTempK(colorTempK_), tint(tint_), shutterAngle(shutterAngle_), lensFocalMM(lensFocalMM_),
      lensFStop(lensFStop_), fps(fps_), lensApertureKind(LensApertureKind::stored(lensApertureKind_)),
      ndOpticalDensity(ndOpticalDensity_), v3ValueFieldsPresent(true),
      userEditedClipName(userEditedClipName_), userEditedReel(userEditedReel_),
      userEditedScene(userEditedScene_), userEditedTake(userEditedTake_), userEditedFPS(userEditedFPS_),
      userEditedISO(userEditedISO_), userEditedColorTempK(userEditedColorTempK_),
      userEditedTint(userEditedTint_), userEditedShutterAngle(userEditedShutterAngle_),
      userEditedLensFocalMM(userEditedLensFocalMM_), userEditedLensFStop(userEditedLensFStop_),
      userEditedNDOpticalDensity(userEditedNDOpticalDensity_) {
    if (confirmedFilenameReel_) {
        filenameReelTokenCameraReel = std::move(confirmedFilenameReel_->cameraReel);
        filenameReelToken = std::move(confirmedFilenameReel_->token);
    }
}

std::optional<SavedConfirmedFilenameReel> SavedClipMetadata::confirmedFilenameReel() const {
    if (!filenameReelToken || !filenameReelTokenCameraReel) {
        return std::nullopt;
    }
    return SavedConfirmedFilenameReel{*filenameReelTokenCameraReel, *filenameReelToken};
}

bool SavedClipMetadata::hasValidV3PersistedValues() const {
    // Characters as the operator counts them; a text of at most 1,024 bytes cannot have more.
    constexpr std::size_t maximumClipNameCharacters = 1024;
    if (clipName.size() > maximumClipNameCharacters &&
        text_grapheme_clusters::characters(clipName).size() > maximumClipNameCharacters) {
        return false;
    }
    const auto finiteWhenPresent = [](const std::optional<double>& value) {
        return !value || std::isfinite(*value);
    };
    if (!finiteWhenPresent(fps) || !finiteWhenPresent(shutterAngle) || !finiteWhenPresent(lensFocalMM) ||
        !finiteWhenPresent(lensFStop)) {
        return false;
    }
    if (ndOpticalDensity &&
        !(std::isfinite(*ndOpticalDensity) && *ndOpticalDensity >= 0.0 && *ndOpticalDensity <= 3.0)) {
        return false;
    }
    return true;
}

void SavedClipMetadata::clearLegacyOrphanedValueGuards() {
    userEditedClipName = false;
    userEditedFPS = false;
    userEditedISO = false;
    userEditedColorTempK = false;
    userEditedTint = false;
    userEditedShutterAngle = false;
    userEditedLensFocalMM = false;
    userEditedLensFStop = false;
    userEditedNDOpticalDensity = false;
}

QMExpected<QMJSON, SavedRecordEncodingError>
SettingsJSONCoding<SavedClipMetadata>::encode(const SavedClipMetadata& self) {
    saved_record_json::Writer writer("");
    self.forEachStoredField(self,
                            [&writer](std::string_view key, const auto& value) { writer.field(key, value); });
    if (self.lensApertureKind) {
        writer.object()["lensApertureKind"] = std::string(self.lensApertureKind->rawValue());
    }
    if (writer.error()) {
        return QMUnexpected(*writer.error());
    }
    return std::move(writer.object());
}

QMExpected<SavedClipMetadata, SavedRecordDecodingError>
SettingsJSONCoding<SavedClipMetadata>::decode(const QMJSON& json, const std::string& pathPrefix) {
    if (!json.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, pathPrefix});
    }
    SavedClipMetadata metadata;
    // Decided before any member is read: only a record written with the camera values has a clip name.
    metadata.v3ValueFieldsPresent = qm_settings_json::member(json, "clipName") != nullptr;
    saved_record_json::Reader reader(json, pathPrefix);
    SavedClipMetadata::forEachStoredField(
        metadata, [&reader](std::string_view key, auto& value) { reader.field(key, value); });
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    // Lenient: a kind that cannot be read is stored as nothing.
    const QMJSON* kind = qm_settings_json::member(json, "lensApertureKind");
    if (kind != nullptr && !kind->is_null()) {
        metadata.lensApertureKind = LensApertureKind::stored(fromJSON<LensApertureKind>(*kind));
    }
    metadata.cameraLabelLocked = metadata.cameraLabelLocked || metadata.userEditedCameraLabel;
    return metadata;
}

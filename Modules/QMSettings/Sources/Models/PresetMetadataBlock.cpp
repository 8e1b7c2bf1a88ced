#include "SavedSourceJSON.h"

#include <QMSettings/PresetMetadataBlock.h>
#include <array>
#include <cmath>

namespace {

using Metadata = RecordingConfigurationPresetMetadata;

bool optionalFinite(const std::optional<double>& value) {
    return !value || std::isfinite(*value);
}

bool fitsCharacters(const std::string& text, std::size_t limit) {
    // A text cannot hold more characters than bytes; skip the segmentation for short texts.
    return text.size() <= limit || recording_preset_text::characterCount(text) <= limit;
}

bool withinRange(const Metadata& block) {
    const std::array<const std::string*, 10> texts{
        &block.scene,      &block.shot,        &block.reel,     &block.clipName,        &block.cameraLabel,
        &block.cameraMake, &block.cameraModel, &block.director, &block.cinematographer, &block.production,
    };
    for (const std::string* text : texts) {
        if (!fitsCharacters(*text, Metadata::maximumTextCharacters)) {
            return false;
        }
    }
    if (!fitsCharacters(block.notes, Metadata::maximumNotesCharacters)) {
        return false;
    }
    if (block.keywords.size() > Metadata::maximumKeywords) {
        return false;
    }
    for (const std::string& keyword : block.keywords) {
        if (!fitsCharacters(keyword, Metadata::maximumKeywordCharacters)) {
            return false;
        }
    }
    if (block.reelNumber < 0) {
        return false;
    }
    return optionalFinite(block.shutterAngle) && optionalFinite(block.lensFocalMM) &&
           optionalFinite(block.lensFStop) && optionalFinite(block.fps);
}

} // namespace

RecordingConfigurationPresetMetadata::RecordingConfigurationPresetMetadata(const ClipMetadata& metadata)
    : scene(metadata.scene), shot(metadata.shot), reel(metadata.reel), clipName(metadata.clipName),
      reelNumber(metadata.reelNumber), cameraLabel(metadata.cameraLabel),
      cameraLabelLocked(metadata.cameraLabelLocked), userEditedCameraLabel(metadata.userEditedCameraLabel),
      cameraMake(metadata.cameraMake), cameraModel(metadata.cameraModel), director(metadata.director),
      cinematographer(metadata.cinematographer), production(metadata.production), notes(metadata.notes),
      keywords(metadata.keywords), isTestClip(metadata.isTestClip), iso(metadata.iso),
      colorTempK(metadata.colorTempK), tint(metadata.tint), shutterAngle(metadata.shutterAngle),
      lensFocalMM(metadata.lensFocalMM), lensFStop(metadata.lensFStop), fps(metadata.fps),
      userEditedClipName(metadata.userEditedClipName), userEditedReel(metadata.userEditedReel),
      userEditedScene(metadata.userEditedScene), userEditedTake(metadata.userEditedTake),
      userEditedFPS(metadata.userEditedFPS), userEditedISO(metadata.userEditedISO),
      userEditedColorTempK(metadata.userEditedColorTempK), userEditedTint(metadata.userEditedTint),
      userEditedShutterAngle(metadata.userEditedShutterAngle),
      userEditedLensFocalMM(metadata.userEditedLensFocalMM),
      userEditedLensFStop(metadata.userEditedLensFStop) {
    if (const auto aperture = metadata.lensAperture()) {
        lensApertureKind = LensApertureKind::stored(aperture->kind());
    }
}

QMExpected<void, RecordingConfigurationPresetError> RecordingConfigurationPresetMetadata::validate() const {
    if (!withinRange(*this)) {
        return QMUnexpected(RecordingConfigurationPresetError::invalidDocument(std::string(rangeFailure)));
    }
    if (!cameraLabelLocked && userEditedCameraLabel) {
        return QMUnexpected(
            RecordingConfigurationPresetError::invalidDocument(std::string(cameraLabelLockFailure)));
    }
    return {};
}

void RecordingConfigurationPresetMetadata::apply(ClipMetadata& metadata) const {
    metadata.scene = scene;
    metadata.shot = shot;
    metadata.reel = reel;
    metadata.clipName = clipName;
    metadata.reelNumber = reelNumber;
    metadata.cameraLabel = cameraLabel;
    // A label typed by hand is always protected from the next reel.
    metadata.cameraLabelLocked = cameraLabelLocked || userEditedCameraLabel;
    metadata.userEditedCameraLabel = userEditedCameraLabel;
    metadata.cameraMake = cameraMake;
    metadata.cameraModel = cameraModel;
    metadata.director = director;
    metadata.cinematographer = cinematographer;
    metadata.production = production;
    metadata.notes = notes;
    metadata.keywords = keywords;
    metadata.isTestClip = isTestClip;
    metadata.iso = iso;
    metadata.colorTempK = colorTempK;
    metadata.tint = tint;
    metadata.shutterAngle = shutterAngle;
    metadata.lensFocalMM = lensFocalMM;
    metadata.setLensAperture(lensFStop, lensApertureKind);
    metadata.fps = fps;
    metadata.userEditedClipName = userEditedClipName;
    metadata.userEditedReel = userEditedReel;
    metadata.userEditedScene = userEditedScene;
    metadata.userEditedTake = userEditedTake;
    metadata.userEditedFPS = userEditedFPS;
    metadata.userEditedISO = userEditedISO;
    metadata.userEditedColorTempK = userEditedColorTempK;
    metadata.userEditedTint = userEditedTint;
    metadata.userEditedShutterAngle = userEditedShutterAngle;
    metadata.userEditedLensFocalMM = userEditedLensFocalMM;
    metadata.userEditedLensFStop = userEditedLensFStop;
}

QMJSON RecordingConfigurationPresetMetadata::toJSON() const {
    saved_record_json::Writer writer("");
    writer.write("scene", scene);
    writer.write("shot", shot);
    writer.write("reel", reel);
    writer.write("clipName", clipName);
    writer.write("reelNumber", reelNumber);
    writer.write("cameraLabel", cameraLabel);
    writer.write("cameraLabelLocked", cameraLabelLocked);
    writer.write("userEditedCameraLabel", userEditedCameraLabel);
    writer.write("cameraMake", cameraMake);
    writer.write("cameraModel", cameraModel);
    writer.write("director", director);
    writer.write("cinematographer", cinematographer);
    writer.write("production", production);
    writer.write("notes", notes);
    writer.write("keywords", keywords);
    writer.write("isTestClip", isTestClip);
    writer.write("iso", iso);
    writer.write("colorTempK", colorTempK);
    writer.write("tint", tint);
    writer.write("shutterAngle", shutterAngle);
    writer.write("lensFocalMM", lensFocalMM);
    writer.write("lensFStop", lensFStop);
    writer.write("fps", fps);
    writer.write("userEditedClipName", userEditedClipName);
    writer.write("userEditedReel", userEditedReel);
    writer.write("userEditedScene", userEditedScene);
    writer.write("userEditedTake", userEditedTake);
    writer.write("userEditedFPS", userEditedFPS);
    writer.write("userEditedISO", userEditedISO);
    writer.write("userEditedColorTempK", userEditedColorTempK);
    writer.write("userEditedTint", userEditedTint);
    writer.write("userEditedShutterAngle", userEditedShutterAngle);
    writer.write("userEditedLensFocalMM", userEditedLensFocalMM);
    writer.write("userEditedLensFStop", userEditedLensFStop);
    QMJSON object = std::move(writer.object());
    if (lensApertureKind) {
        object["lensApertureKind"] = lensApertureKind->toJSON();
    }
    return object;
}

QMExpected<RecordingConfigurationPresetMetadata, SavedRecordDecodingError>
RecordingConfigurationPresetMetadata::fromJSON(const QMJSON& value, const std::string& codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    Metadata block;
    saved_record_json::Reader reader(value, codingPath);
    reader.required("scene", block.scene);
    reader.required("shot", block.shot);
    reader.required("reel", block.reel);
    reader.required("clipName", block.clipName);
    reader.required("reelNumber", block.reelNumber);
    reader.required("cameraLabel", block.cameraLabel);
    reader.required("cameraLabelLocked", block.cameraLabelLocked);
    reader.required("userEditedCameraLabel", block.userEditedCameraLabel);
    reader.required("cameraMake", block.cameraMake);
    reader.required("cameraModel", block.cameraModel);
    reader.required("director", block.director);
    reader.required("cinematographer", block.cinematographer);
    reader.required("production", block.production);
    reader.required("notes", block.notes);
    reader.required("keywords", block.keywords);
    reader.required("isTestClip", block.isTestClip);
    reader.field("iso", block.iso);
    reader.field("colorTempK", block.colorTempK);
    reader.field("tint", block.tint);
    reader.field("shutterAngle", block.shutterAngle);
    reader.field("lensFocalMM", block.lensFocalMM);
    reader.field("lensFStop", block.lensFStop);
    reader.field("fps", block.fps);
    reader.required("userEditedClipName", block.userEditedClipName);
    reader.required("userEditedReel", block.userEditedReel);
    reader.required("userEditedScene", block.userEditedScene);
    reader.required("userEditedTake", block.userEditedTake);
    reader.required("userEditedFPS", block.userEditedFPS);
    reader.required("userEditedISO", block.userEditedISO);
    reader.required("userEditedColorTempK", block.userEditedColorTempK);
    reader.required("userEditedTint", block.userEditedTint);
    reader.required("userEditedShutterAngle", block.userEditedShutterAngle);
    reader.required("userEditedLensFocalMM", block.userEditedLensFocalMM);
    reader.required("userEditedLensFStop", block.userEditedLensFStop);
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    // Unreadable kinds read as unknown rather than failing the file.
    if (const QMJSON* kind = qm_settings_json::member(value, "lensApertureKind");
        kind != nullptr && !kind->is_null()) {
        block.lensApertureKind = LensApertureKind::fromJSON(*kind);
    }
    return block;
}

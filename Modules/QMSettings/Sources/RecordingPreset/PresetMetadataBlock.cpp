#include "RecordingPreset/RecordingPresetJSON.h"
#include "Source/SavedSourceJSON.h"

#include <QMSettings/RecordingPreset/PresetMetadataBlock.h>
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

RecordingConfigurationPresetMetadata::RecordingConfigurationPresetMetadata(const ClipMetadata& metadata) {
    assignClipMetadataFields(*this, metadata);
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
    assignClipMetadataFields(metadata, *this);
    // A label typed by hand is always protected from the next reel.
    metadata.cameraLabelLocked = cameraLabelLocked || userEditedCameraLabel;
    metadata.setLensAperture(lensFStop, lensApertureKind);
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetMetadata>::encode(
    const RecordingConfigurationPresetMetadata& self) {
    saved_record_json::Writer writer("");
    forEachClipMetadataField(
        self, [&writer](std::string_view key, const auto& member) { writer.write(key, member); });
    QMJSON object = std::move(writer.object());
    if (self.lensApertureKind) {
        object["lensApertureKind"] = toJSON(*self.lensApertureKind);
    }
    return object;
}

QMExpected<RecordingConfigurationPresetMetadata, SavedRecordDecodingError>
SettingsJSONCoding<RecordingConfigurationPresetMetadata>::decode(const QMJSON& value,
                                                                 const std::string& codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    Metadata block;
    saved_record_json::Reader reader(value, codingPath);
    // Optional values may be missing; every other member is required.
    forEachClipMetadataField(
        block, [&reader](std::string_view key, auto& member) { reader.requiredUnlessOptional(key, member); });
    if (reader.error()) {
        return QMUnexpected(*reader.error());
    }
    // Unreadable kinds read as unknown rather than failing the file.
    if (const QMJSON* kind = qm_settings_json::member(value, "lensApertureKind");
        kind != nullptr && !kind->is_null()) {
        block.lensApertureKind = fromJSON<LensApertureKind>(*kind);
    }
    return block;
}

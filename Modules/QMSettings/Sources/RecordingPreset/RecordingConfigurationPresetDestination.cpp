#include "RecordingConfigurationPresetJSON.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestination.h>

RecordingConfigurationPresetDestination::RecordingConfigurationPresetDestination(
    QMUUID destinationID_, std::string displayName_,
    RecordingConfigurationPresetDestinationSettings settings_)
    : destinationID(destinationID_), displayName(std::move(displayName_)), settings(std::move(settings_)) {}

RecordingConfigurationPresetDestination::RecordingConfigurationPresetDestination(
    const Destination& destination)
    : destinationID(destination.id), displayName(destination.name), settings(destination) {}

QMExpected<void, RecordingConfigurationPresetError>
RecordingConfigurationPresetDestination::validate() const {
    if (!recording_preset_json::fitsCharacters(displayName, maximumDisplayNameCharacters)) {
        return QMUnexpected(
            RecordingConfigurationPresetError::invalidDocument(std::string(displayNameFailure)));
    }
    return settings.validate();
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetDestination>::encode(
    const RecordingConfigurationPresetDestination& self) {
    QMJSON object = QMJSON::object();
    object["destinationID"] = recording_preset_text::canonicalUUIDText(self.destinationID);
    object["displayName"] = self.displayName;
    object["settings"] = toJSON(self.settings);
    return object;
}

QMExpected<RecordingConfigurationPresetDestination, RecordingConfigurationPresetFailure>
SettingsJSONCoding<RecordingConfigurationPresetDestination>::decode(
    const QMJSON& value, const std::string& codingPath,
    const AudioTrackConfig::LocalizationLookup& localize) {
    const auto refuse = [](auto error) {
        return QMUnexpected(RecordingConfigurationPresetFailure(std::move(error)));
    };
    if (!value.is_object()) {
        return refuse(SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    auto identifier = recording_preset_json::requiredUUID(value, "destinationID", codingPath);
    if (!identifier) {
        return refuse(identifier.error());
    }
    std::string name;
    saved_record_json::Reader reader(value, codingPath);
    reader.required("displayName", name);
    if (reader.error()) {
        return refuse(*reader.error());
    }
    auto settingsValue = recording_preset_json::requiredMember(value, "settings", codingPath);
    if (!settingsValue) {
        return refuse(settingsValue.error());
    }
    auto settings = fromJSON<RecordingConfigurationPresetDestinationSettings>(
        **settingsValue, saved_record_json::joinPath(codingPath, "settings"), localize);
    if (!settings) {
        return QMUnexpected(settings.error());
    }
    return RecordingConfigurationPresetDestination(*identifier, std::move(name), std::move(settings.value()));
}

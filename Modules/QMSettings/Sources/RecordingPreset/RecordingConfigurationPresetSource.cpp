#include "RecordingConfigurationPresetJSON.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>

RecordingConfigurationPresetSource::RecordingConfigurationPresetSource(
    RecordingConfigurationPresetSourceIdentity identity_,
    RecordingConfigurationPresetSourceSettings settings_)
    : identity(std::move(identity_)), settings(std::move(settings_)) {}

RecordingConfigurationPresetSource::RecordingConfigurationPresetSource(const Source& source)
    : identity(source), settings(source) {}

QMExpected<void, RecordingConfigurationPresetError> RecordingConfigurationPresetSource::validate() const {
    if (auto checked = identity.validate(); !checked) {
        return checked;
    }
    return settings.validate();
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetSource>::encode(
    const RecordingConfigurationPresetSource& self) {
    QMJSON object = QMJSON::object();
    object["identity"] = toJSON(self.identity);
    object["settings"] = toJSON(self.settings);
    return object;
}

QMExpected<RecordingConfigurationPresetSource, SavedRecordDecodingError>
SettingsJSONCoding<RecordingConfigurationPresetSource>::decode(const QMJSON& value,
                                                               const std::string& codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    auto identityValue = recording_preset_json::requiredMember(value, "identity", codingPath);
    if (!identityValue) {
        return QMUnexpected(identityValue.error());
    }
    auto identity = fromJSON<RecordingConfigurationPresetSourceIdentity>(
        **identityValue, saved_record_json::joinPath(codingPath, "identity"));
    if (!identity) {
        return QMUnexpected(identity.error());
    }
    auto settingsValue = recording_preset_json::requiredMember(value, "settings", codingPath);
    if (!settingsValue) {
        return QMUnexpected(settingsValue.error());
    }
    auto settings = fromJSON<RecordingConfigurationPresetSourceSettings>(
        **settingsValue, saved_record_json::joinPath(codingPath, "settings"));
    if (!settings) {
        return QMUnexpected(settings.error());
    }
    return RecordingConfigurationPresetSource(std::move(identity.value()), std::move(settings.value()));
}

#include "RecordingConfigurationPresetJSON.h"
#include "RecordingPreset/RecordingPresetJSON.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>
#include <algorithm>
#include <set>

namespace {

using Settings = RecordingConfigurationPresetSourceSettings;

// Ascending by canonical upper-case text, the order a captured list is stored in.
std::vector<QMUUID> sortedByCanonicalText(std::vector<QMUUID> identifiers) {
    std::sort(identifiers.begin(), identifiers.end(), [](const QMUUID& lhs, const QMUUID& rhs) {
        return recording_preset_text::canonicalUUIDText(lhs) < recording_preset_text::canonicalUUIDText(rhs);
    });
    return identifiers;
}

bool holdsDuplicates(const std::vector<QMUUID>& identifiers) {
    const std::set<QMUUID> distinct(identifiers.begin(), identifiers.end());
    return distinct.size() != identifiers.size();
}

} // namespace

RecordingConfigurationPresetSourceSettings::RecordingConfigurationPresetSourceSettings(
    std::vector<QMUUID> destinationIDs_, RecordingConfigurationPresetMetadata metadata_,
    RecordingConfigurationPresetAutomation automation_)
    : destinationIDs(std::move(destinationIDs_)), metadata(std::move(metadata_)),
      automation(std::move(automation_)) {}

RecordingConfigurationPresetSourceSettings::RecordingConfigurationPresetSourceSettings(const Source& source)
    : destinationIDs(sortedByCanonicalText({source.destinationIDs.begin(), source.destinationIDs.end()})),
      metadata(source.metadata), automation(source) {}

QMExpected<void, RecordingConfigurationPresetError>
RecordingConfigurationPresetSourceSettings::validate() const {
    if (holdsDuplicates(destinationIDs)) {
        return QMUnexpected(
            RecordingConfigurationPresetError::invalidDocument(std::string(duplicateDestinationsFailure)));
    }
    if (auto checked = metadata.validate(); !checked) {
        return checked;
    }
    return automation.validate();
}

QMExpected<RecordingConfigurationPresetApplication, RecordingConfigurationPresetError>
RecordingConfigurationPresetSourceSettings::applyingReportingCustomMaskDemotion(const Source& live) const {
    if (auto checked = validate(); !checked) {
        return QMUnexpected(checked.error());
    }
    Source working = live;
    working.destinationIDs = std::set<QMUUID>(destinationIDs.begin(), destinationIDs.end());
    metadata.apply(working.metadata);
    auto landed = automation.apply(working);
    if (!landed) {
        return QMUnexpected(landed.error());
    }
    RecordingConfigurationPresetAutomation::Application& application = landed.value();
    return RecordingConfigurationPresetApplication{
        .source = std::move(application.source),
        .customMaskAxisDemoted = application.customRecordFlagMaskDemoted,
        .triggerDemotionReason = application.triggerModeDemotion,
        .styleDemoted = application.hudRecDisplayStyleDemoted,
    };
}

int RecordingConfigurationPresetSourceSettings::changedSettingGroups(const Source& live) const {
    const auto applied = applyingReportingCustomMaskDemotion(live);
    if (!applied) {
        return 3;
    }
    // Both sides pass through capture, so only what a preset carries can count.
    const Settings before(live);
    const Settings after(applied->source);
    return int(before.destinationIDs != after.destinationIDs) + int(!(before.metadata == after.metadata)) +
           int(!(before.automation == after.automation));
}

QMJSON SettingsJSONCoding<RecordingConfigurationPresetSourceSettings>::encode(
    const RecordingConfigurationPresetSourceSettings& self) {
    QMJSON identifiers = QMJSON::array();
    for (const QMUUID& identifier : self.destinationIDs) {
        identifiers.push_back(recording_preset_text::canonicalUUIDText(identifier));
    }
    QMJSON object = QMJSON::object();
    object["destinationIDs"] = std::move(identifiers);
    object["metadata"] = toJSON(self.metadata);
    object["automation"] = toJSON(self.automation);
    return object;
}

QMExpected<RecordingConfigurationPresetSourceSettings, SavedRecordDecodingError>
SettingsJSONCoding<RecordingConfigurationPresetSourceSettings>::decode(const QMJSON& value,
                                                                       const std::string& codingPath) {
    if (!value.is_object()) {
        return QMUnexpected(
            SavedRecordDecodingError{SavedRecordDecodingError::Kind::typeMismatch, codingPath});
    }
    Settings settings;
    auto identifiers = recording_preset_json::requiredUUIDs(value, "destinationIDs", codingPath);
    if (!identifiers) {
        return QMUnexpected(identifiers.error());
    }
    settings.destinationIDs = std::move(identifiers.value());

    auto metadataValue = recording_preset_json::requiredMember(value, "metadata", codingPath);
    if (!metadataValue) {
        return QMUnexpected(metadataValue.error());
    }
    auto metadata = fromJSON<RecordingConfigurationPresetMetadata>(
        **metadataValue, saved_record_json::joinPath(codingPath, "metadata"));
    if (!metadata) {
        return QMUnexpected(metadata.error());
    }
    settings.metadata = std::move(metadata.value());

    auto automationValue = recording_preset_json::requiredMember(value, "automation", codingPath);
    if (!automationValue) {
        return QMUnexpected(automationValue.error());
    }
    auto automation = fromJSON<RecordingConfigurationPresetAutomation>(
        **automationValue, saved_record_json::joinPath(codingPath, "automation"));
    if (!automation) {
        return QMUnexpected(automation.error());
    }
    settings.automation = std::move(automation.value());
    return settings;
}

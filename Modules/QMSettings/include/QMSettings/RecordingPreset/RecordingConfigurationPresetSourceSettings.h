#pragma once

// What a recording preset sets on one live input: the destinations it records to, its clip
// metadata block and its recording automation block. Nothing else of the input is carried.
// A plain value owned by its preset source entry; every operation is synchronous and may run on any
// thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/RecordingPreset/PresetAutomationBlock.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/PresetMetadataBlock.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetApplication.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Source/Source.h>
#include <string>
#include <string_view>
#include <vector>

struct RecordingConfigurationPresetSourceSettings {
    static constexpr std::string_view duplicateDestinationsFailure =
        "source destination assignment contains duplicates";

    // Destinations of the same preset; captured sorted by canonical UUID text.
    std::vector<QMUUID> destinationIDs{};
    RecordingConfigurationPresetMetadata metadata{};
    RecordingConfigurationPresetAutomation automation{};

    RecordingConfigurationPresetSourceSettings() = default;
    RecordingConfigurationPresetSourceSettings(std::vector<QMUUID> destinationIDs,
                                               RecordingConfigurationPresetMetadata metadata,
                                               RecordingConfigurationPresetAutomation automation);
    // Capture; reads the process-wide custom-mask axis; never fails.
    explicit RecordingConfigurationPresetSourceSettings(const Source& source);

    // Duplicate destinations, then the metadata block, then the automation block.
    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // Validates, then lands the settings on a copy of the live input and reports what was demoted.
    // A refusal leaves nothing changed.
    QMExpected<RecordingConfigurationPresetApplication, RecordingConfigurationPresetError>
    applyingReportingCustomMaskDemotion(const Source& live) const;

    // How many of the three groups (destinations, metadata, automation) applying would change, as
    // capture sees them; 3 when applying would be refused. Never fails.
    int changedSettingGroups(const Source& live) const;

    QMJSON toJSON() const;
    static QMExpected<RecordingConfigurationPresetSourceSettings, SavedRecordDecodingError>
    fromJSON(const QMJSON& value, const std::string& codingPath = "");

    friend bool operator==(const RecordingConfigurationPresetSourceSettings&,
                           const RecordingConfigurationPresetSourceSettings&) = default;
};

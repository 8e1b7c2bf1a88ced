#pragma once

// One live input captured into a recording preset: who it was and what the preset sets on it.
// A plain value owned by its preset document; every operation is synchronous and may run on any
// thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSourceIdentity.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSourceSettings.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Source/Source.h>
#include <string>

struct RecordingConfigurationPresetSource {
    RecordingConfigurationPresetSourceIdentity identity{};
    RecordingConfigurationPresetSourceSettings settings{};

    RecordingConfigurationPresetSource() = default;
    RecordingConfigurationPresetSource(RecordingConfigurationPresetSourceIdentity identity,
                                       RecordingConfigurationPresetSourceSettings settings);
    // Capture of identity and settings from the same input; never fails.
    explicit RecordingConfigurationPresetSource(const Source& source);

    // The identity first, then the settings; the first failure is returned.
    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    QMJSON toJSON() const;
    static QMExpected<RecordingConfigurationPresetSource, SavedRecordDecodingError>
    fromJSON(const QMJSON& value, const std::string& codingPath = "");

    friend bool operator==(const RecordingConfigurationPresetSource&,
                           const RecordingConfigurationPresetSource&) = default;
};

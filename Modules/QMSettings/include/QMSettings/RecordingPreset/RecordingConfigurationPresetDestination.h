#pragma once

// One live destination captured into a recording preset: its identifier, its name for display and
// its recording settings. A plain value owned by its preset document; every operation is
// synchronous and may run on any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/Destination/Destination.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestinationSettings.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetFailure.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <cstddef>
#include <string>
#include <string_view>

struct RecordingConfigurationPresetDestination {
    static constexpr std::size_t maximumDisplayNameCharacters = 512;
    static constexpr std::string_view displayNameFailure = "destination display name is too long";

    QMUUID destinationID{};
    std::string displayName{};
    RecordingConfigurationPresetDestinationSettings settings{};

    RecordingConfigurationPresetDestination() = default;
    RecordingConfigurationPresetDestination(QMUUID destinationID, std::string displayName,
                                            RecordingConfigurationPresetDestinationSettings settings);
    // Capture of the identifier, the name and the settings; never fails.
    explicit RecordingConfigurationPresetDestination(const Destination& destination);

    // The display name first, then the settings.
    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    QMJSON toJSON() const;
    static QMExpected<RecordingConfigurationPresetDestination, RecordingConfigurationPresetFailure>
    fromJSON(const QMJSON& value, const std::string& codingPath = "",
             const AudioTrackConfig::LocalizationLookup& localize = {});

    friend bool operator==(const RecordingConfigurationPresetDestination&,
                           const RecordingConfigurationPresetDestination&) = default;
};

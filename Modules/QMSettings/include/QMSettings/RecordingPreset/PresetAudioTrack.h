#pragma once

// One recorded audio track of a preset destination. A plain value owned by its preset destination
// settings; every operation is synchronous and may run on any thread. Reading does not validate:
// the destination settings validate their whole track list.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Audio/AudioTrackConfig.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RecordingConfigurationPresetAudioTrack {
    static constexpr std::string_view malformedFailure = "audio track is malformed";

    // One input channel of the source with its gain; same keys as the live channel map.
    struct Route {
        std::int64_t inputChannel = 0;
        double gain = 1.0;

        QMJSON toJSON() const;
        static QMExpected<Route, SavedRecordDecodingError> fromJSON(const QMJSON& value,
                                                                    const std::string& codingPath = "");

        friend bool operator==(const Route&, const Route&) = default;
    };

    QMUUID id{};
    std::string name{};
    std::int64_t channels = 1;
    std::vector<Route> routes{};
    std::string languageCode{};

    RecordingConfigurationPresetAudioTrack() = default;
    // Capture: routes are the live map entries normalised; never fails.
    explicit RecordingConfigurationPresetAudioTrack(const AudioTrackConfig& track);

    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // The live track for a destination; the identifier is chosen by the destination settings.
    AudioTrackConfig asAudioTrackConfig(const QMUUID& identifier) const;

    QMJSON toJSON() const;
    static QMExpected<RecordingConfigurationPresetAudioTrack, SavedRecordDecodingError>
    fromJSON(const QMJSON& value, const std::string& codingPath = "");

    friend bool operator==(const RecordingConfigurationPresetAudioTrack&,
                           const RecordingConfigurationPresetAudioTrack&) = default;
};

#pragma once
// The JSON coding of the RecordingPreset records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Audio/AudioJSON.h"
#include "Capture/CaptureJSON.h"
#include "Destination/DestinationJSON.h"
#include "Look/LookJSON.h"
#include "Naming/NamingJSON.h"
#include "Recording/RecordingJSON.h"
#include "Shared/SettingsJSON.h"
#include "ShotReport/ShotReportJSON.h"
#include "Slate/SlateJSON.h"
#include "Take/TakeJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/RecordingPreset/PresetAutomationBlock.h>
#include <QMSettings/RecordingPreset/PresetMetadataBlock.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDestination.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>

template <> struct SettingsJSONCoding<RecordingConfigurationPresetAudioTrack> {
    static QMJSON encode(const RecordingConfigurationPresetAudioTrack& self);
    static QMExpected<RecordingConfigurationPresetAudioTrack, SavedRecordDecodingError>
    decode(const QMJSON& value, const std::string& codingPath = "");
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetAudioTrack::Route> {
    static QMJSON encode(const RecordingConfigurationPresetAudioTrack::Route& self);
    static QMExpected<RecordingConfigurationPresetAudioTrack::Route, SavedRecordDecodingError>
    decode(const QMJSON& value, const std::string& codingPath = "");
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetAutomation> {
    static QMJSON encode(const RecordingConfigurationPresetAutomation& self);
    static QMExpected<RecordingConfigurationPresetAutomation, SavedRecordDecodingError>
    decode(const QMJSON& value, const std::string& codingPath = "");
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetDestination> {
    static QMJSON encode(const RecordingConfigurationPresetDestination& self);
    static QMExpected<RecordingConfigurationPresetDestination, RecordingConfigurationPresetFailure>
    decode(const QMJSON& value, const std::string& codingPath = "",
           const AudioTrackConfig::LocalizationLookup& localize = {});
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetDestinationSettings> {
    // Writes all audio encoding keys, also when they were absent on reading.
    static QMJSON encode(const RecordingConfigurationPresetDestinationSettings& self);
    // The default mono track of an older file without audio settings is named through `localize`
    // (the key "dest.audio.default_mono" itself when none is given).
    static QMExpected<RecordingConfigurationPresetDestinationSettings, RecordingConfigurationPresetFailure>
    decode(const QMJSON& value, const std::string& codingPath = "",
           const AudioTrackConfig::LocalizationLookup& localize = {});
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetDocument> {
    // The six members as they are; the schema version is always 3.
    static QMJSON encode(const RecordingConfigurationPresetDocument& self);
    // Reads schema 1 to 3. A missing key, a value of the wrong type or a malformed date fails with
    // the JSON layer's error; the preset rules fail with a preset error. The name is not trimmed and
    // the date not cut here. `localize` names the default mono track of schema 1 destinations
    // without audio settings.
    static QMExpected<RecordingConfigurationPresetDocument, RecordingConfigurationPresetFailure>
    decode(const QMJSON& value, const AudioTrackConfig::LocalizationLookup& localize = {});
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetMetadata> {
    static QMJSON encode(const RecordingConfigurationPresetMetadata& self);
    static QMExpected<RecordingConfigurationPresetMetadata, SavedRecordDecodingError>
    decode(const QMJSON& value, const std::string& codingPath = "");
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetSource> {
    static QMJSON encode(const RecordingConfigurationPresetSource& self);
    static QMExpected<RecordingConfigurationPresetSource, SavedRecordDecodingError>
    decode(const QMJSON& value, const std::string& codingPath = "");
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetSourceIdentity> {
    static QMJSON encode(const RecordingConfigurationPresetSourceIdentity& self);
    static QMExpected<RecordingConfigurationPresetSourceIdentity, SavedRecordDecodingError>
    decode(const QMJSON& value, const std::string& codingPath = "");
};

template <> struct SettingsJSONCoding<RecordingConfigurationPresetSourceSettings> {
    static QMJSON encode(const RecordingConfigurationPresetSourceSettings& self);
    static QMExpected<RecordingConfigurationPresetSourceSettings, SavedRecordDecodingError>
    decode(const QMJSON& value, const std::string& codingPath = "");
};

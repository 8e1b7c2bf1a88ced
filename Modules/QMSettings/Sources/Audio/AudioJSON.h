#pragma once
// The JSON coding of the Audio records, kept out of the public headers so that their users do not
// compile the JSON library. Pure functions; any thread.

#include "Shared/SettingsJSON.h"

#include <QMSettings/Audio/AudioChannelMap.h>
#include <QMSettings/Audio/CaptureAnalogAudioConnector.h>
#include <QMSettings/Audio/CaptureAudioInputSource.h>
#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioCodec.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>
#include <QMSettings/Audio/SavedAudioTrack.h>

template <> struct SettingsJSONCoding<AudioChannelMap> {
    static QMJSON encode(const AudioChannelMap& self);
    static QMExpected<AudioChannelMap, AudioChannelMap::DecodeError> decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<CaptureAnalogAudioConnector> {
    static QMJSON encode(const CaptureAnalogAudioConnector& self) { return self.rawValue(); }
    // A whole number naming a case; anything else fails.
    static QMExpected<CaptureAnalogAudioConnector, CaptureAnalogAudioConnector::DecodeError>
    decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<CaptureAudioInputSource> {
    static QMJSON encode(const CaptureAudioInputSource& self) { return std::string(self.rawValue()); }
    static QMExpected<CaptureAudioInputSource, CaptureAudioInputSource::DecodeError>
    decode(const QMJSON& value) {
        return qm_settings_json::textRawValue<CaptureAudioInputSource>(value);
    }
};

template <> struct SettingsJSONCoding<RecordingAudioBitrate> {
    static QMJSON encode(const RecordingAudioBitrate& self) { return self.rawValue(); }
    // A whole number (a whole-valued double counts) that is one of the five raw values.
    static QMExpected<RecordingAudioBitrate, RecordingAudioBitrate::DecodeError> decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<RecordingAudioCodec> {
    static QMJSON encode(const RecordingAudioCodec& self) { return std::string(self.rawValue()); }
    static QMExpected<RecordingAudioCodec, RecordingAudioCodec::DecodeError> decode(const QMJSON& json);
};

template <> struct SettingsJSONCoding<RecordingAudioSampleRate> {
    static QMJSON encode(const RecordingAudioSampleRate& self) { return self.rawValue(); }
    // A whole number (a whole-valued double counts) that is one of the two raw values.
    static QMExpected<RecordingAudioSampleRate, RecordingAudioSampleRate::DecodeError>
    decode(const QMJSON& value);
};

template <> struct SettingsJSONCoding<SavedAudioTrack> {
    // The six members in field order.
    static QMJSON encode(const SavedAudioTrack& self);
    // All six members required; a missing member, null or a wrong form fails. `codingPath` prefixes
    // the failure's path (for example "audioTracks[0]").
    static QMExpected<SavedAudioTrack, SavedRecordDecodingError> decode(const QMJSON& json,
                                                                        const std::string& codingPath = "");
};

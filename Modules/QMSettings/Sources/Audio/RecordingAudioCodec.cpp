#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/RecordingAudioCodec.h>

std::optional<RecordingAudioCodec> RecordingAudioCodec::fromRawValue(std::string_view rawValue) {
    for (RecordingAudioCodec codec : allCases()) {
        if (codec.rawValue() == rawValue) {
            return codec;
        }
    }
    return std::nullopt;
}

QMExpected<RecordingAudioCodec, RecordingAudioCodec::DecodeError>
SettingsJSONCoding<RecordingAudioCodec>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<RecordingAudioCodec>(json);
}

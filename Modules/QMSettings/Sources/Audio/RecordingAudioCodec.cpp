#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/RecordingAudioCodec.h>

QMExpected<RecordingAudioCodec, RecordingAudioCodec::DecodeError>
SettingsJSONCoding<RecordingAudioCodec>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<RecordingAudioCodec>(json);
}

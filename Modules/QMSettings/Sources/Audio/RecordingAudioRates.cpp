#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/RecordingAudioBitrate.h>
#include <QMSettings/Audio/RecordingAudioSampleRate.h>

std::string RecordingAudioSampleRate::displayLabel() const {
    // "%.1f kHz" of the rate in kilohertz, written with integers so that the process locale cannot
    // turn the decimal point into a comma. Both rates are whole hundreds of hertz.
    const std::int32_t tenths = rawValue() / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " kHz";
}

QMExpected<RecordingAudioSampleRate, RecordingAudioSampleRate::DecodeError>
SettingsJSONCoding<RecordingAudioSampleRate>::decode(const QMJSON& value) {
    return qm_settings_json::integerRawValue<RecordingAudioSampleRate>(value);
}

QMExpected<RecordingAudioBitrate, RecordingAudioBitrate::DecodeError>
SettingsJSONCoding<RecordingAudioBitrate>::decode(const QMJSON& value) {
    return qm_settings_json::integerRawValue<RecordingAudioBitrate>(value);
}

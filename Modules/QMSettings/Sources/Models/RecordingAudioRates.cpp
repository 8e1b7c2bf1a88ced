#include <QMSettings/RecordingAudioBitrate.h>
#include <QMSettings/RecordingAudioSampleRate.h>

namespace {

std::optional<std::int64_t> jsonInteger(const QMJSON& value) { return qm_settings_json::integerValue(value); }

} // namespace

std::string RecordingAudioSampleRate::displayLabel() const {
    // "%.1f kHz" of the rate in kilohertz, written with integers so that the process locale cannot
    // turn the decimal point into a comma. Both rates are whole hundreds of hertz.
    const std::int32_t tenths = rawValue() / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " kHz";
}

QMExpected<RecordingAudioSampleRate, RecordingAudioSampleRate::DecodeError>
RecordingAudioSampleRate::fromJSON(const QMJSON& value) {
    const auto integer = jsonInteger(value);
    if (!integer) {
        return QMUnexpected(DecodeError::notAnInteger);
    }
    const auto rate = fromRawValue(*integer);
    if (!rate) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *rate;
}

QMExpected<RecordingAudioBitrate, RecordingAudioBitrate::DecodeError>
RecordingAudioBitrate::fromJSON(const QMJSON& value) {
    const auto integer = jsonInteger(value);
    if (!integer) {
        return QMUnexpected(DecodeError::notAnInteger);
    }
    const auto rate = fromRawValue(*integer);
    if (!rate) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *rate;
}

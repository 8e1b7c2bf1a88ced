#include <QMSettings/RecordingAudioCodec.h>

std::optional<RecordingAudioCodec> RecordingAudioCodec::fromRawValue(std::string_view rawValue) {
    for (RecordingAudioCodec codec : allCases()) {
        if (codec.rawValue() == rawValue) {
            return codec;
        }
    }
    return std::nullopt;
}

QMExpected<RecordingAudioCodec, RecordingAudioCodec::DecodeError>
RecordingAudioCodec::fromJSON(const QMJSON& json) {
    if (!json.is_string()) {
        return QMUnexpected(DecodeError::notAText);
    }
    const auto codec = fromRawValue(json.get_ref<const std::string&>());
    if (!codec) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *codec;
}

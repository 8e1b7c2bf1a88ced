#include <QMSettings/VideoRotation.h>

std::string VideoRotation::displayLabel(const LocalizationLookup& localize) const {
    if (value_ == none) {
        return localize(noneLabelKey);
    }
    return std::to_string(rawValue()) + "\u00B0";
}

QMExpected<VideoRotation, VideoRotation::DecodeError> VideoRotation::fromJSON(const QMJSON& value) {
    if (!value.is_number()) {
        return QMUnexpected(DecodeError::notAnInteger);
    }
    const auto integer = qm_settings_json::integerValue(value);
    if (!integer) {
        return QMUnexpected(DecodeError::notAnInteger);
    }
    const auto rotation = fromRawValue(*integer);
    if (!rotation) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *rotation;
}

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
    // The member reader holds the one definition of a JSON integer (whole, inside 64 bits).
    QMJSON holder = QMJSON::object();
    holder.emplace("value", value);
    const auto integer = qm_settings_json::readInt64(holder, "value");
    if (!integer) {
        return QMUnexpected(DecodeError::notAnInteger);
    }
    const auto rotation = fromRawValue(*integer);
    if (!rotation) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *rotation;
}

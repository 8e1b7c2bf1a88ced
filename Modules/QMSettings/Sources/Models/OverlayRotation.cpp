#include <QMSettings/OverlayRotation.h>

std::string OverlayRotation::displayLabel() const {
    return std::to_string(rawValue()) + "\u00B0";
}

QMExpected<OverlayRotation, OverlayRotation::DecodeError> OverlayRotation::fromJSON(const QMJSON& value) {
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

#include <QMSettings/OverlayRotation.h>

std::string OverlayRotation::displayLabel() const {
    return std::to_string(rawValue()) + "\u00B0";
}

QMExpected<OverlayRotation, OverlayRotation::DecodeError> OverlayRotation::fromJSON(const QMJSON& value) {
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

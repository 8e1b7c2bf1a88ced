#include <QMSettings/Viewer/OverlayRotation.h>

std::string OverlayRotation::displayLabel() const {
    return std::to_string(rawValue()) + "\u00B0";
}

QMExpected<OverlayRotation, OverlayRotation::DecodeError> OverlayRotation::fromJSON(const QMJSON& value) {
    return qm_settings_json::integerRawValue<OverlayRotation>(value);
}

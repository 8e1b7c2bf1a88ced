#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/OverlayRotation.h>

std::string OverlayRotation::displayLabel() const {
    return std::to_string(rawValue()) + "\u00B0";
}

QMExpected<OverlayRotation, OverlayRotation::DecodeError>
SettingsJSONCoding<OverlayRotation>::decode(const QMJSON& value) {
    return qm_settings_json::integerRawValue<OverlayRotation>(value);
}

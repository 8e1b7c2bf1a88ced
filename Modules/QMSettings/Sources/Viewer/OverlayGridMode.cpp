#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/OverlayGridMode.h>

std::string_view OverlayGridMode::rawValue() const {
    switch (value_) {
    case off:
        return "off";
    case thirds:
        return "thirds";
    case fifths:
        return "fifths";
    case crosshair:
        return "crosshair";
    }
    return "off";
}

std::optional<OverlayGridMode> OverlayGridMode::fromRawValue(std::string_view rawValue) {
    for (OverlayGridMode value : allCases()) {
        if (value.rawValue() == rawValue) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view OverlayGridMode::displayLabel() const {
    switch (value_) {
    case off:
        return "Off";
    case thirds:
        return "Thirds";
    case fifths:
        return "Fifths";
    case crosshair:
        return "Crosshair";
    }
    return "Off";
}

QMExpected<OverlayGridMode, OverlayGridMode::DecodeError>
SettingsJSONCoding<OverlayGridMode>::decode(const QMJSON& value) {
    return qm_settings_json::textRawValue<OverlayGridMode>(value);
}

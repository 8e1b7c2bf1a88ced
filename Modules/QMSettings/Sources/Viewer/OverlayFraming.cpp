#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/OverlayFraming.h>

std::string_view OverlayGridMode::displayLabel() const {
    switch (value()) {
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

std::string_view OverlayLetterboxRatio::displayLabel() const {
    switch (value()) {
    case off:
        return "Off";
    case w16x9:
        return "16:9";
    case w185:
        return "1.85:1";
    case w235:
        return "2.35:1";
    case w239:
        return "2.39:1";
    case w43:
        return "4:3";
    }
    return "Off";
}

std::optional<double> OverlayLetterboxRatio::aspect() const {
    switch (value()) {
    case off:
        return std::nullopt;
    case w16x9:
        return 16.0 / 9.0;
    case w185:
        return 1.85;
    case w235:
        return 2.35;
    case w239:
        return 2.39;
    case w43:
        return 4.0 / 3.0;
    }
    return std::nullopt;
}

QMExpected<OverlayLetterboxRatio, OverlayLetterboxRatio::DecodeError>
SettingsJSONCoding<OverlayLetterboxRatio>::decode(const QMJSON& value) {
    return qm_settings_json::textRawValue<OverlayLetterboxRatio>(value);
}

std::string OverlayRotation::displayLabel() const {
    return std::to_string(rawValue()) + "\u00B0";
}

QMExpected<OverlayRotation, OverlayRotation::DecodeError>
SettingsJSONCoding<OverlayRotation>::decode(const QMJSON& value) {
    return qm_settings_json::integerRawValue<OverlayRotation>(value);
}

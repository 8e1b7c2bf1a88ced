#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/OverlayLetterboxRatio.h>

std::string_view OverlayLetterboxRatio::rawValue() const {
    switch (value_) {
    case off:
        return "off";
    case w16x9:
        return "16:9";
    case w185:
        return "1.85";
    case w235:
        return "2.35";
    case w239:
        return "2.39";
    case w43:
        return "4:3";
    }
    return "off";
}

std::optional<OverlayLetterboxRatio> OverlayLetterboxRatio::fromRawValue(std::string_view rawValue) {
    for (OverlayLetterboxRatio value : allCases()) {
        if (value.rawValue() == rawValue) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view OverlayLetterboxRatio::displayLabel() const {
    switch (value_) {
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
    switch (value_) {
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

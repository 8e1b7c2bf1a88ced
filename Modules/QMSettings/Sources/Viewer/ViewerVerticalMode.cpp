#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/ViewerVerticalMode.h>

std::string_view ViewerVerticalMode::rawValue() const {
    switch (value_) {
    case off:
        return "off";
    case rotate90:
        return "90";
    case rotate270:
        return "270";
    }
    return "off";
}

std::optional<ViewerVerticalMode> ViewerVerticalMode::fromRawValue(std::string_view rawValue) {
    for (ViewerVerticalMode value : allCases()) {
        if (value.rawValue() == rawValue) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view ViewerVerticalMode::labelKey() const {
    switch (value_) {
    case off:
        return "viewer.vertical.off";
    case rotate90:
        return "viewer.vertical.cw90";
    case rotate270:
        return "viewer.vertical.ccw90";
    }
    return "viewer.vertical.off";
}

QMExpected<ViewerVerticalMode, ViewerVerticalMode::DecodeError>
SettingsJSONCoding<ViewerVerticalMode>::decode(const QMJSON& value) {
    return qm_settings_json::textRawValue<ViewerVerticalMode>(value);
}

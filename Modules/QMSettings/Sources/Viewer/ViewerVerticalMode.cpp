#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/ViewerVerticalMode.h>

std::string_view ViewerVerticalMode::labelKey() const {
    switch (value()) {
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

#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/VideoBitrateMode.h>

std::optional<VideoBitrateMode> VideoBitrateMode::fromRawValue(std::string_view rawValue) {
    for (VideoBitrateMode mode : allCases()) {
        if (mode.rawValue() == rawValue) {
            return mode;
        }
    }
    return std::nullopt;
}

QMExpected<VideoBitrateMode, VideoBitrateMode::DecodeError>
SettingsJSONCoding<VideoBitrateMode>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<VideoBitrateMode>(json);
}

#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/VideoBitrateMode.h>

QMExpected<VideoBitrateMode, VideoBitrateMode::DecodeError>
SettingsJSONCoding<VideoBitrateMode>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<VideoBitrateMode>(json);
}

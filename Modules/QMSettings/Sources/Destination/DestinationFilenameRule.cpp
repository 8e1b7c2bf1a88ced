#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/DestinationFilenameRule.h>

QMExpected<DestinationFilenameRule, DestinationFilenameRule::DecodeError>
SettingsJSONCoding<DestinationFilenameRule>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<DestinationFilenameRule>(json);
}

#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/H264Profile.h>

std::vector<H264Profile> H264Profile::selectableCases() {
    return {baselineAuto, mainAuto, highAuto, high40, high41};
}

QMExpected<H264Profile, H264Profile::DecodeError>
SettingsJSONCoding<H264Profile>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<H264Profile>(json);
}

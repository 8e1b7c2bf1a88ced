#include "Destination/DestinationJSON.h"

#include <QMSettings/Destination/VideoRotation.h>

std::string VideoRotation::displayLabel(const LocalizationLookup& localize) const {
    if (value_ == none) {
        return localize(noneLabelKey);
    }
    return std::to_string(rawValue()) + "\u00B0";
}

QMExpected<VideoRotation, VideoRotation::DecodeError>
SettingsJSONCoding<VideoRotation>::decode(const QMJSON& value) {
    return qm_settings_json::integerRawValue<VideoRotation>(value);
}

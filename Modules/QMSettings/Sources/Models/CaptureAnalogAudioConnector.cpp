#include "CaptureSettingsJSON.h"

#include <QMSettings/CaptureAnalogAudioConnector.h>

QMExpected<CaptureAnalogAudioConnector, CaptureAnalogAudioConnector::DecodeError>
CaptureAnalogAudioConnector::fromJSON(const QMJSON& value) {
    const auto number = capture_settings_json::integerValue(value);
    if (!number) {
        return QMUnexpected(DecodeError::notAnInteger);
    }
    const auto connector = fromRawValue(*number);
    if (!connector) {
        return QMUnexpected(DecodeError::unknownRawValue);
    }
    return *connector;
}

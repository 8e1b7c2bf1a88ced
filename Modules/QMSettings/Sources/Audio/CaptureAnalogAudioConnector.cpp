#include "Audio/AudioJSON.h"

#include <QMSettings/Audio/CaptureAnalogAudioConnector.h>

QMExpected<CaptureAnalogAudioConnector, CaptureAnalogAudioConnector::DecodeError>
SettingsJSONCoding<CaptureAnalogAudioConnector>::decode(const QMJSON& value) {
    return qm_settings_json::integerRawValue<CaptureAnalogAudioConnector>(value);
}

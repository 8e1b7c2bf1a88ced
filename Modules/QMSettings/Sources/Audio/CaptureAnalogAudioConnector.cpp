#include <QMSettings/Audio/CaptureAnalogAudioConnector.h>

QMExpected<CaptureAnalogAudioConnector, CaptureAnalogAudioConnector::DecodeError>
CaptureAnalogAudioConnector::fromJSON(const QMJSON& value) {
    return qm_settings_json::integerRawValue<CaptureAnalogAudioConnector>(value);
}

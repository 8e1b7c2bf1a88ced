#include "Recording/RecordingJSON.h"

#include <QMSettings/Recording/RecordResolution.h>

RecordResolution RecordResolution::normalizingPersisted(std::optional<std::string_view> rawValue) {
    if (!rawValue) {
        return auto_;
    }
    return fromRawValue(*rawValue).value_or(auto_);
}

std::optional<std::int64_t> RecordResolution::targetHeight() const {
    if (value() == auto_) {
        return std::nullopt;
    }
    return row().targetHeight;
}

QMExpected<RecordResolution, RecordResolution::DecodeError>
SettingsJSONCoding<RecordResolution>::decode(const QMJSON& json) {
    return qm_settings_json::textRawValue<RecordResolution>(json);
}

#include "Capture/CaptureJSON.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <utility>

QMJSON SettingsJSONCoding<UVCCaptureFormatSelection>::encode(const UVCCaptureFormatSelection& self) {
    return QMJSON{{"automatic", self.automatic},
                  {"formatID", self.formatID},
                  {"frameDurationValue", self.frameDurationValue},
                  {"frameDurationTimescale", self.frameDurationTimescale}};
}

QMExpected<UVCCaptureFormatSelection, UVCCaptureFormatSelection::DecodeError>
SettingsJSONCoding<UVCCaptureFormatSelection>::decode(const QMJSON& value) {
    namespace json = qm_settings_json;
    if (!value.is_object()) {
        return QMUnexpected(UVCCaptureFormatSelection::DecodeError::notAnObject);
    }
    for (const char* key : {"automatic", "formatID", "frameDurationValue", "frameDurationTimescale"}) {
        if (json::member(value, key) == nullptr) {
            return QMUnexpected(UVCCaptureFormatSelection::DecodeError::missingKey);
        }
    }
    const auto automatic = json::readBool(value, "automatic");
    auto formatID = json::readString(value, "formatID");
    const auto durationValue = json::readInt64(value, "frameDurationValue");
    const auto timescale = json::readInt64(value, "frameDurationTimescale");
    if (!automatic || !formatID || !durationValue || !timescale || !std::in_range<std::int32_t>(*timescale)) {
        return QMUnexpected(UVCCaptureFormatSelection::DecodeError::wrongType);
    }
    return UVCCaptureFormatSelection{*automatic, std::move(*formatID), *durationValue,
                                     static_cast<std::int32_t>(*timescale)};
}

std::size_t
std::hash<UVCCaptureFormatSelection>::operator()(const UVCCaptureFormatSelection& selection) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, selection.automatic);
    settings_field_hashing::combine(seed, selection.formatID);
    settings_field_hashing::combine(seed, selection.frameDurationValue);
    settings_field_hashing::combine(seed, selection.frameDurationTimescale);
    return seed;
}

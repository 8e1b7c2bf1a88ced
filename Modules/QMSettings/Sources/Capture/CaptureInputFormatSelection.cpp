#include "Capture/CaptureJSON.h"
#include "Shared/SettingsFieldHashing.h"

#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <utility>

std::string CaptureInputFormatSelection::identifier() const {
    if (automatic) {
        return "automatic";
    }
    return std::to_string(displayMode) + ":" + std::to_string(pixelFormat);
}

QMJSON SettingsJSONCoding<CaptureInputFormatSelection>::encode(const CaptureInputFormatSelection& self) {
    return QMJSON{
        {"automatic", self.automatic}, {"displayMode", self.displayMode}, {"pixelFormat", self.pixelFormat}};
}

QMExpected<CaptureInputFormatSelection, CaptureInputFormatSelection::DecodeError>
SettingsJSONCoding<CaptureInputFormatSelection>::decode(const QMJSON& value) {
    namespace json = qm_settings_json;
    if (!value.is_object()) {
        return QMUnexpected(CaptureInputFormatSelection::DecodeError::notAnObject);
    }
    for (const char* key : {"automatic", "displayMode", "pixelFormat"}) {
        if (json::member(value, key) == nullptr) {
            return QMUnexpected(CaptureInputFormatSelection::DecodeError::missingKey);
        }
    }
    const auto automatic = json::readBool(value, "automatic");
    const auto displayMode = json::readInt64(value, "displayMode");
    const auto pixelFormat = json::readInt64(value, "pixelFormat");
    // A code beyond 2^63 is beyond 32 bits too, so the 64-bit reader refusing it changes nothing.
    if (!automatic || !displayMode || !pixelFormat || !std::in_range<std::uint32_t>(*displayMode) ||
        !std::in_range<std::uint32_t>(*pixelFormat)) {
        return QMUnexpected(CaptureInputFormatSelection::DecodeError::wrongType);
    }
    return CaptureInputFormatSelection{*automatic, static_cast<std::uint32_t>(*displayMode),
                                       static_cast<std::uint32_t>(*pixelFormat)};
}

std::size_t std::hash<CaptureInputFormatSelection>::operator()(
    const CaptureInputFormatSelection& selection) const noexcept {
    std::size_t seed = 0;
    settings_field_hashing::combine(seed, selection.automatic);
    settings_field_hashing::combine(seed, selection.displayMode);
    settings_field_hashing::combine(seed, selection.pixelFormat);
    return seed;
}

// Decodes the bytes as a saved UVC selection and as a saved card input selection; whatever decodes
// must encode and decode back to an equal value.
#include "Capture/CaptureJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Capture/CaptureInputFormatSelection.h>
#include <QMSettings/Capture/UVCCaptureFormatSelection.h>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class Selection> void checkRoundTrip(const QMJSON& json) {
    const auto decoded = fromJSON<Selection>(json);
    if (!decoded) {
        return;
    }
    const auto again = fromJSON<Selection>(toJSON(*decoded));
    if (!again || !(again.value() == decoded.value())) {
        __builtin_trap();
    }
    (void)decoded->identifier();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    checkRoundTrip<UVCCaptureFormatSelection>(json.value());
    checkRoundTrip<CaptureInputFormatSelection>(json.value());
    return 0;
}

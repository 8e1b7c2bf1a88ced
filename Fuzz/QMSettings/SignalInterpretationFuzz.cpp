// Decodes the bytes as a signal interpretation; a decoded value must round-trip and map onto a
// valid engine code.
#include "Look/LookJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Look/SignalInterpretation.h>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The raw text itself, as the saved source hands it over.
    if (const auto interpretation = SignalInterpretation::fromRawValue(text)) {
        if (interpretation->rawValue() != text) {
            __builtin_trap();
        }
    }
    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return 0;
    }
    if (const auto interpretation = fromJSON<SignalInterpretation>(json.value())) {
        const auto again = fromJSON<SignalInterpretation>(toJSON(*interpretation));
        if (!again || !(again.value() == interpretation.value()) || interpretation->engineValue() < 0 ||
            interpretation->engineValue() > 5) {
            __builtin_trap();
        }
    }
    return 0;
}

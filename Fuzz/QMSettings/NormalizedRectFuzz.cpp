// Decodes the bytes as a normalised rectangle; a decoded rectangle must round-trip, and its
// sanitised form must lie inside the picture and be stable.
#include "Shared/SettingsJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/NormalizedRect.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return 0;
    }
    const auto rect = fromJSON<NormalizedRect>(json.value());
    if (!rect) {
        return 0;
    }
    const auto again = fromJSON<NormalizedRect>(toJSON(*rect));
    if (!again || !(again.value() == rect.value())) {
        __builtin_trap();
    }
    const NormalizedRect inside = rect->sanitized();
    if (!(inside.width >= NormalizedRect::minimumExtent && inside.width <= 1.0) ||
        !(inside.height >= NormalizedRect::minimumExtent && inside.height <= 1.0) || !(inside.x >= 0.0) ||
        !(inside.y >= 0.0) || !(inside.sanitized() == inside)) {
        __builtin_trap();
    }
    return 0;
}

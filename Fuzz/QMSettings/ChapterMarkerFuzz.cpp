// Chapter marker JSON from arbitrary bytes: decoding never throws or crashes, and whatever decodes
// writes back to JSON that decodes to the same marker.
#include "Shared/SettingsJSON.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Take/ChapterMarker.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto marker = fromJSON<ChapterMarker>(*json);
    if (!marker) {
        (void)marker.error().description();
        return 0;
    }
    (void)marker->timecodeString();
    const auto encoded = toJSON(*marker);
    if (!encoded) {
        std::abort(); // a decoded marker holds only finite numbers
    }
    const auto again = fromJSON<ChapterMarker>(*encoded);
    if (!again || !(*again == *marker)) {
        std::abort();
    }
    return 0;
}

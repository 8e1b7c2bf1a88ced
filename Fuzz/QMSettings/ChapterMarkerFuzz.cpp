// Chapter marker JSON from arbitrary bytes: decoding never throws or crashes, and whatever decodes
// writes back to JSON that decodes to the same marker.
#include <QMSettings/Shared/SettingsJSON.h>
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
    const auto marker = ChapterMarker::fromJSON(*json);
    if (!marker) {
        (void)marker.error().description();
        return 0;
    }
    (void)marker->timecodeString();
    const auto encoded = marker->toJSON();
    if (!encoded) {
        std::abort(); // a decoded marker holds only finite numbers
    }
    const auto again = ChapterMarker::fromJSON(*encoded);
    if (!again || !(*again == *marker)) {
        std::abort();
    }
    return 0;
}

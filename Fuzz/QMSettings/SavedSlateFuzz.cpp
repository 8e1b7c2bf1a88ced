// Saved slates and saved overlay preferences from arbitrary bytes: decoding never throws or crashes,
// and whatever decodes writes and reads back equal.
#include "Shared/SettingsJSON.h"
#include "Slate/SlateJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Slate/SavedSlate.h>
#include <QMSettings/Viewer/SavedOverlayPrefs.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    if (const auto slate = fromJSON<SavedSlate>(*json)) {
        const auto again = fromJSON<SavedSlate>(toJSON(*slate));
        if (!again || !(*again == *slate)) {
            std::abort();
        }
    }
    if (const auto prefs = fromJSON<SavedOverlayPrefs>(*json)) {
        const auto again = fromJSON<SavedOverlayPrefs>(toJSON(*prefs));
        if (!again || !(*again == *prefs)) {
            std::abort();
        }
        ViewerOverlayPrefs live;
        prefs->apply(live);
        if (!live.showRecordFlag()) {
            std::abort();
        }
    }
    return 0;
}

// Saved slates and saved overlay preferences from arbitrary bytes: decoding never throws or crashes,
// and whatever decodes writes and reads back equal.
#include <QMSettings/Shared/SettingsJSON.h>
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
    if (const auto slate = SavedSlate::fromJSON(*json)) {
        const auto again = SavedSlate::fromJSON(slate->toJSON());
        if (!again || !(*again == *slate)) {
            std::abort();
        }
    }
    if (const auto prefs = SavedOverlayPrefs::fromJSON(*json)) {
        const auto again = SavedOverlayPrefs::fromJSON(prefs->toJSON());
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

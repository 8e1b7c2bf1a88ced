// Feeds fuzzer bytes to the viewer and slate decoders: as layout text (which must read back unchanged
// once written) and, when they parse as JSON, to the JSON decoders of the slate mode and the overlay
// framing options, whose decoded values must write out and read back equal.
#include "Shared/SettingsJSON.h"
#include "Slate/SlateJSON.h"
#include "Viewer/ViewerJSON.h"

#include <QMSettings/Slate/SlateMode.h>
#include <QMSettings/Viewer/OverlayFraming.h>
#include <QMSettings/Viewer/ViewerLayoutMode.h>
#include <QMSettings/Viewer/ViewerVerticalMode.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <class T> void checkJSONRoundTrip(const QMJSON& json) {
    const auto value = fromJSON<T>(json);
    if (!value) {
        return;
    }
    const auto reread = fromJSON<T>(toJSON(*value));
    if (!reread || !(*reread == *value)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto layout = ViewerLayoutMode::fromRawValue(text)) {
        if (ViewerLayoutMode::fromRawValue(layout->rawValue()) != layout) {
            std::abort();
        }
        const auto cells = layout->fixedCellCount();
        if (cells < 0 || cells > 16) {
            std::abort();
        }
        (void)layout->rowCounts(static_cast<std::int64_t>(size));
    }

    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return 0;
    }
    checkJSONRoundTrip<SlateMode>(*json);
    checkJSONRoundTrip<OverlayGridMode>(*json);
    checkJSONRoundTrip<OverlayLetterboxRatio>(*json);
    checkJSONRoundTrip<OverlayRotation>(*json);
    checkJSONRoundTrip<ViewerVerticalMode>(*json);
    return 0;
}

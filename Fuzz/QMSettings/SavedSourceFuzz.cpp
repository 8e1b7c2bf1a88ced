// Saved sources from arbitrary bytes: decoding never throws or crashes, and whatever decodes and can
// be written reads back equal (reading normalises, and normalised values stay as they are).
#include "Shared/SettingsJSON.h"
#include "Source/SourceJSON.h"

#include <QMSettings/Source/SavedSource.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    auto source = fromJSON<SavedSource>(*json);
    if (!source) {
        (void)source.error().description();
        return 0;
    }
    const auto encoded = toJSON(*source);
    if (!encoded) {
        // Only a number beyond the double range can get here.
        (void)encoded.error().description();
        return 0;
    }
    auto again = fromJSON<SavedSource>(*encoded);
    if (!again) {
        std::abort();
    }
    // Written metadata always carries the camera values.
    source->metadata.v3ValueFieldsPresent = true;
    if (!(*again == *source)) {
        std::abort();
    }
    return 0;
}

// Recorded clip JSON from arbitrary bytes, as any store reads it back: a single record or a list.
// Decoding never throws or crashes, and whatever decodes writes back to JSON that decodes to the same
// record, through the text form the stores keep.
#include "Shared/SettingsJSON.h"
#include "Take/TakeJSON.h"

#include <QMSettings/Take/RecordedClip.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void checkRoundTrip(const RecordedClip& clip) {
    const auto encoded = toJSON(clip);
    if (!encoded) {
        std::abort(); // a decoded record holds only finite numbers
    }
    const auto text = qm_settings_json::dumpCompact(*encoded);
    if (!text) {
        std::abort(); // a decoded record holds only UTF-8 texts
    }
    const auto reparsed = qm_settings_json::parse(*text);
    if (!reparsed) {
        std::abort();
    }
    const auto again = fromJSON<RecordedClip>(*reparsed);
    if (!again || !(*again == clip)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    if (const auto clip = fromJSON<RecordedClip>(*json)) {
        (void)std::hash<RecordedClip>{}(*clip);
        checkRoundTrip(*clip);
    } else {
        (void)clip.error().description();
    }
    if (const auto clips = SettingsJSONCoding<RecordedClip>::decodeArray(*json)) {
        for (const RecordedClip& clip : *clips) {
            checkRoundTrip(clip);
        }
    }
    return 0;
}

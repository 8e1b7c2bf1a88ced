// Feeds fuzzer bytes to the camera input colour space's stored form: a raw value that decodes must
// write back the same text and give a reference for ACES 2.0 exactly when it is a log encoding;
// JSON that decodes must write out and read back equal.
#include "Look/LookJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Look/CameraInputColorSpace.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto space = CameraInputColorSpace::fromRawValue(text)) {
        if (space->rawValue() != text ||
            space->acesInputTransformReference(ACESSystemVersion::v2_0).has_value() !=
                space->isLogOrWideGamut()) {
            std::abort();
        }
    }
    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return 0;
    }
    const auto decoded = fromJSON<CameraInputColorSpace>(*json);
    if (decoded) {
        const auto reread = fromJSON<CameraInputColorSpace>(toJSON(*decoded));
        if (!reread || !(*reread == *decoded)) {
            std::abort();
        }
    }
    return 0;
}

// Shot info JSON from arbitrary bytes: decoding never throws or crashes, and whatever decodes writes
// back to JSON that decodes to the same record.
#include "Shared/SettingsJSON.h"
#include "ShotReport/ShotReportJSON.h"

#include <QMSettings/ShotReport/ShotInfo.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto info = fromJSON<ShotInfo>(*json);
    if (!info) {
        (void)info.error().description();
        return 0;
    }
    (void)info->lensAperture();
    (void)std::hash<ShotInfo>{}(*info);
    const auto encoded = toJSON(*info);
    if (!encoded) {
        std::abort(); // a decoded record holds only finite numbers
    }
    const auto again = fromJSON<ShotInfo>(*encoded);
    if (!again || !(*again == *info)) {
        std::abort();
    }
    return 0;
}

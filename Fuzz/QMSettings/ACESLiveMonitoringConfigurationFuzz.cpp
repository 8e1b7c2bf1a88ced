// Decodes the bytes as an ACES live monitoring selection; a decoded selection must round-trip.
#include "Look/LookJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Look/ACESLiveMonitoringConfiguration.h>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return 0;
    }
    const auto configuration = fromJSON<ACESLiveMonitoringConfiguration>(json.value());
    if (!configuration) {
        return 0;
    }
    const auto again = fromJSON<ACESLiveMonitoringConfiguration>(toJSON(*configuration));
    if (!again || !(again.value() == configuration.value())) {
        __builtin_trap();
    }
    return 0;
}

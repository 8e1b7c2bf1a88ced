// Configuration documents from arbitrary bytes: decoding and migration never throw or crash, a decoded
// document always encodes, and a current-version document reads back from its own encoding and
// encodes to the same JSON again.
#include "Configuration/ConfigurationJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Configuration/QMConfiguration.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto configuration = fromJSON<QMConfiguration>(*json);
    if (!configuration) {
        (void)configuration.error().description();
        return 0;
    }
    if (configuration->schemaVersion < QMConfiguration::oldestReadableSchemaVersion) {
        std::abort();
    }
    const auto encoded = toJSON(*configuration);
    if (!encoded) {
        // Decoded numbers came from JSON text and are finite.
        std::abort();
    }
    // Documents of versions 1 to 4 skip the naming-token check, so only a document that passed it
    // is sure to read back.
    const auto version = qm_settings_json::readInt64(*json, "schemaVersion");
    if (!version || *version < 5 || *version > QMConfiguration::currentSchemaVersion) {
        return 0;
    }
    const auto again = fromJSON<QMConfiguration>(*encoded);
    if (!again || again->schemaVersion != QMConfiguration::currentSchemaVersion) {
        std::abort();
    }
    const auto reencoded = toJSON(*again);
    if (!reencoded || !(*reencoded == *encoded)) {
        std::abort();
    }
    return 0;
}

// The configuration schema header and the stored folder naming formats from arbitrary bytes:
// neither decoder throws or crashes, and the formats that decode encode again.
#include <QMSettings/Configuration/ConfigurationPersistenceFolderFormats.h>
#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto checked =
        QMConfigurationStoragePolicy::validateSupportedSchema(std::span<const std::uint8_t>(data, size));
    (void)checked;
    const auto formats =
        qm_configuration_persistence::decodeFolderFormats(std::vector<std::uint8_t>(data, data + size));
    if (!qm_configuration_persistence::encodeFolderFormats(FolderNamingPersistenceSnapshot(formats))) {
        std::abort();
    }
    return 0;
}

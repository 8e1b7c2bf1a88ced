// Cloud delivery project settings JSON from arbitrary bytes: decoding never throws or crashes;
// whatever decodes writes back to JSON that decodes to the same settings with the same hash;
// settings that pass storage validation keep to the limits and bind each role at most once.
#include "Delivery/DeliveryJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Delivery/CloudDeliveryProjectSettings.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    if (const auto binding = fromJSON<CloudDeliveryDestinationBinding>(*json)) {
        const auto again = fromJSON<CloudDeliveryDestinationBinding>(toJSON(*binding));
        if (!again || !(*again == *binding)) {
            std::abort();
        }
    }
    const auto settings = fromJSON<CloudDeliveryProjectSettings>(*json);
    if (!settings) {
        (void)settings.error().description();
        return 0;
    }
    const auto again = fromJSON<CloudDeliveryProjectSettings>(
        qm_settings_json::parse(qm_settings_json::dumpCompact(toJSON(*settings)).value()).value());
    if (!again || !(*again == *settings) ||
        std::hash<CloudDeliveryProjectSettings>{}(*again) !=
            std::hash<CloudDeliveryProjectSettings>{}(*settings)) {
        std::abort();
    }
    const auto result = settings->validateForStorage();
    if (static_cast<bool>(again->validateForStorage()) != static_cast<bool>(result)) {
        std::abort();
    }
    if (result) {
        if (settings->routes.size() > CloudDeliveryProjectSettings::maximumRoutes ||
            settings->destinationRoles.size() > 2 ||
            settings->sourceIdentityFilter.size() > CloudDeliveryProjectSettings::maximumSourceFilters) {
            std::abort();
        }
        for (const auto& binding : settings->destinationRoles) {
            if (!settings->role(binding.destinationID) ||
                !(*settings->role(binding.destinationID) == binding.role)) {
                std::abort();
            }
        }
    }
    return 0;
}

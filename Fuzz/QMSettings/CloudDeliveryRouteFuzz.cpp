// Cloud delivery route JSON from arbitrary bytes: decoding never throws or crashes; whatever decodes
// writes back to JSON that decodes to the same route; a route that validates has a folder the
// provider rules accept, and its identity survives its own JSON form. The same bytes are also read
// as a route identity.
#include "Delivery/DeliveryJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Delivery/CloudDeliveryRoute.h>
#include <QMSettings/Delivery/CloudDeliveryValidation.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    if (const auto identity = fromJSON<CloudDeliveryRouteIdentity>(*json)) {
        const auto again = fromJSON<CloudDeliveryRouteIdentity>(toJSON(*identity));
        if (!again || !(*again == *identity) ||
            std::hash<CloudDeliveryRouteIdentity>{}(*again) !=
                std::hash<CloudDeliveryRouteIdentity>{}(*identity)) {
            std::abort();
        }
    }
    const auto route = fromJSON<CloudDeliveryRoute>(*json);
    if (!route) {
        (void)route.error().description();
        return 0;
    }
    const auto again = fromJSON<CloudDeliveryRoute>(
        qm_settings_json::parse(qm_settings_json::dumpCompact(toJSON(*route)).value()).value());
    if (!again || !(*again == *route)) {
        std::abort();
    }
    const bool stored = static_cast<bool>(route->validateStoredFields());
    const bool valid = static_cast<bool>(route->validate());
    if (valid && !stored) {
        std::abort(); // the full check includes the stored-field check
    }
    if (valid && route->provider == CloudDeliveryProvider::dropbox &&
        !CloudDeliveryValidation::isDropboxFolderPath(*route->folderPath)) {
        std::abort();
    }
    const CloudDeliveryRouteIdentity identity = route->identity();
    const auto identityAgain = fromJSON<CloudDeliveryRouteIdentity>(toJSON(identity));
    if (!identityAgain || !(*identityAgain == identity)) {
        std::abort();
    }
    return 0;
}

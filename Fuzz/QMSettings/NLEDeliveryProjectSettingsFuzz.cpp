// NLE delivery project settings JSON from arbitrary bytes: decoding never throws or crashes;
// whatever decodes writes back to JSON that decodes to the same settings with the same hash;
// storage validation gives the same answer for both; removing Resolve delivery leaves no Resolve
// destination and is idempotent.
#include "Delivery/DeliveryJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Delivery/NLEDeliveryProjectSettings.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto settings = fromJSON<NLEDeliveryProjectSettings>(*json);
    if (!settings) {
        (void)settings.error().description();
        return 0;
    }
    const auto again = fromJSON<NLEDeliveryProjectSettings>(
        qm_settings_json::parse(qm_settings_json::dumpCompact(toJSON(*settings)).value()).value());
    if (!again || !(*again == *settings) ||
        std::hash<NLEDeliveryProjectSettings>{}(*again) !=
            std::hash<NLEDeliveryProjectSettings>{}(*settings)) {
        std::abort();
    }
    if (static_cast<bool>(again->validateForStorage()) != static_cast<bool>(settings->validateForStorage())) {
        std::abort();
    }
    const NLEDeliveryProjectSettings removed = settings->removingResolveDelivery();
    if (std::any_of(
            removed.destinations.begin(), removed.destinations.end(),
            [](const auto& destination) { return destination.kind == NLEDeliveryTarget::daVinciResolve; }) ||
        removed.resolveLiveImportEnabled.has_value() || removed.hasOnlyRetiredResolveDelivery() ||
        !(removed.removingResolveDelivery() == removed)) {
        std::abort();
    }
    (void)settings->wantsAnyLiveImport();
    return 0;
}

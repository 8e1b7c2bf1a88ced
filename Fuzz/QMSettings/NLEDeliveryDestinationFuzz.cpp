// NLE delivery destination JSON from arbitrary bytes: decoding never throws or crashes; whatever
// decodes writes back to JSON that decodes to the same destination, validates without crashing and
// has a 64-digit identity. The same bytes are also read as a final-file timecode.
#include "Delivery/DeliveryJSON.h"
#include "Shared/SettingsJSON.h"

#include <QMSettings/Delivery/NLEDeliveryDestination.h>
#include <QMSettings/Delivery/NLEFinalFileTimecode.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = qm_settings_json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    if (const auto timecode = fromJSON<NLEFinalFileTimecode>(*json)) {
        const auto again = fromJSON<NLEFinalFileTimecode>(toJSON(*timecode));
        if (!again || !(*again == *timecode)) {
            std::abort();
        }
    }
    const auto destination = fromJSON<NLEDeliveryDestination>(*json);
    if (!destination) {
        (void)destination.error().description();
        return 0;
    }
    const auto again = fromJSON<NLEDeliveryDestination>(
        qm_settings_json::parse(qm_settings_json::dumpCompact(toJSON(*destination)).value()).value());
    if (!again || !(*again == *destination)) {
        std::abort();
    }
    (void)destination->validateStoredFields();
    const auto validation = destination->validate();
    if (validation && destination->kind == NLEDeliveryTarget::daVinciResolve) {
        std::abort(); // Resolve never validates
    }
    if (destination->identity().size() != 64) {
        std::abort();
    }
    NLEDeliveryDestination switched = *destination;
    switched.selectTarget(NLEDeliveryTarget::avidMediaComposer);
    if (!switched.avidDeliveryMode) {
        std::abort();
    }
    return 0;
}

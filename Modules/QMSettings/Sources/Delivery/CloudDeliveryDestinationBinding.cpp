#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/CloudDeliveryDestinationBinding.h>

QMJSON
SettingsJSONCoding<CloudDeliveryDestinationBinding>::encode(const CloudDeliveryDestinationBinding& self) {
    QMJSON object = QMJSON::object();
    object["destinationID"] = qm_settings_json::uuidValue(self.destinationID);
    object["role"] = std::string(self.role.rawValue());
    return object;
}

QMExpected<CloudDeliveryDestinationBinding, ClipRecordDecodingError>
SettingsJSONCoding<CloudDeliveryDestinationBinding>::decode(const QMJSON& value,
                                                            std::string_view codingPath) {
    using namespace delivery_validation_json;
    ClipRecordJSONReader reader(value, std::string(codingPath));
    CloudDeliveryDestinationBinding binding;
    binding.destinationID = reader.requiredUUID("destinationID");
    binding.role =
        requiredRawValue<CloudDeliveryAssetRole>(reader, "role").value_or(CloudDeliveryAssetRole::original);
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return binding;
}

std::size_t std::hash<CloudDeliveryDestinationBinding>::operator()(
    const CloudDeliveryDestinationBinding& binding) const noexcept {
    return ClipRecordHasher().add(binding.destinationID).add(binding.role).value();
}

#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/NLEResolveOutputDirectoryIdentity.h>

QMJSON
SettingsJSONCoding<NLEResolveOutputDirectoryIdentity>::encode(const NLEResolveOutputDirectoryIdentity& self) {
    QMJSON object = QMJSON::object();
    object["device"] = self.device;
    object["inode"] = self.inode;
    return object;
}

QMExpected<NLEResolveOutputDirectoryIdentity, ClipRecordDecodingError>
SettingsJSONCoding<NLEResolveOutputDirectoryIdentity>::decode(const QMJSON& value,
                                                              std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    NLEResolveOutputDirectoryIdentity identity;
    identity.device = delivery_validation_json::requiredUInt64(reader, "device");
    identity.inode = delivery_validation_json::requiredUInt64(reader, "inode");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return identity;
}

std::size_t std::hash<NLEResolveOutputDirectoryIdentity>::operator()(
    const NLEResolveOutputDirectoryIdentity& identity) const noexcept {
    return ClipRecordHasher().add(identity.device).add(identity.inode).value();
}

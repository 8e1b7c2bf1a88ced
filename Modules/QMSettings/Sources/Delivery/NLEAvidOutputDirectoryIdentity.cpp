#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/NLEAvidOutputDirectoryIdentity.h>

QMJSON
SettingsJSONCoding<NLEAvidOutputDirectoryIdentity>::encode(const NLEAvidOutputDirectoryIdentity& self) {
    QMJSON object = QMJSON::object();
    object["device"] = self.device;
    object["inode"] = self.inode;
    return object;
}

QMExpected<NLEAvidOutputDirectoryIdentity, ClipRecordDecodingError>
SettingsJSONCoding<NLEAvidOutputDirectoryIdentity>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    NLEAvidOutputDirectoryIdentity identity;
    identity.device = delivery_validation_json::requiredUInt64(reader, "device");
    identity.inode = delivery_validation_json::requiredUInt64(reader, "inode");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return identity;
}

std::size_t std::hash<NLEAvidOutputDirectoryIdentity>::operator()(
    const NLEAvidOutputDirectoryIdentity& identity) const noexcept {
    return ClipRecordHasher().add(identity.device).add(identity.inode).value();
}

#include "Delivery/DeliveryValidationJSON.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/NLEResolveOutputDirectoryIdentity.h>

QMJSON NLEResolveOutputDirectoryIdentity::toJSON() const {
    QMJSON object = QMJSON::object();
    object["device"] = device;
    object["inode"] = inode;
    return object;
}

QMExpected<NLEResolveOutputDirectoryIdentity, ClipRecordDecodingError>
NLEResolveOutputDirectoryIdentity::fromJSON(const QMJSON& value, std::string_view codingPath) {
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

#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Delivery/DeliveryValidationUnicode.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/CloudDeliveryRouteIdentity.h>

namespace {

namespace unicode = delivery_validation_unicode;

bool equivalent(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return unicode::canonicallyEquivalent(*a, *b);
}

bool equivalent(const std::optional<FrameIODestination>& a, const std::optional<FrameIODestination>& b) {
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return unicode::canonicallyEquivalent(a->accountID, b->accountID) &&
           unicode::canonicallyEquivalent(a->workspaceID, b->workspaceID) &&
           unicode::canonicallyEquivalent(a->projectID, b->projectID) &&
           unicode::canonicallyEquivalent(a->rootFolderID, b->rootFolderID);
}

} // namespace

bool operator==(const CloudDeliveryRouteIdentity& a, const CloudDeliveryRouteIdentity& b) {
    return a.provider == b.provider && unicode::canonicallyEquivalent(a.accountID, b.accountID) &&
           unicode::canonicallyEquivalent(a.folderKey, b.folderKey) &&
           equivalent(a.sharedDriveID, b.sharedDriveID) && equivalent(a.frameDestination, b.frameDestination);
}

QMJSON SettingsJSONCoding<CloudDeliveryRouteIdentity>::encode(const CloudDeliveryRouteIdentity& self) {
    QMJSON object = QMJSON::object();
    object["provider"] = std::string(self.provider.rawValue());
    object["accountID"] = self.accountID;
    object["folderKey"] = self.folderKey;
    qm_settings_json::putOptional(object, "sharedDriveID", self.sharedDriveID);
    if (self.frameDestination) {
        object["frameDestination"] = toJSON(*self.frameDestination);
    }
    return object;
}

QMExpected<CloudDeliveryRouteIdentity, ClipRecordDecodingError>
SettingsJSONCoding<CloudDeliveryRouteIdentity>::decode(const QMJSON& value, std::string_view codingPath) {
    using namespace delivery_validation_json;
    ClipRecordJSONReader reader(value, std::string(codingPath));
    CloudDeliveryRouteIdentity identity;
    identity.provider =
        requiredRawValue<CloudDeliveryProvider>(reader, "provider").value_or(CloudDeliveryProvider::dropbox);
    identity.accountID = reader.requiredString("accountID");
    identity.folderKey = reader.requiredString("folderKey");
    identity.sharedDriveID = reader.optionalString("sharedDriveID");
    identity.frameDestination = reader.optionalNested<FrameIODestination>(
        "frameDestination", SettingsJSONCoding<FrameIODestination>::decode);
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return identity;
}

std::size_t
std::hash<CloudDeliveryRouteIdentity>::operator()(const CloudDeliveryRouteIdentity& identity) const noexcept {
    namespace unicode = delivery_validation_unicode;
    ClipRecordHasher hasher;
    hasher.add(identity.provider)
        .add(unicode::canonicalHash(identity.accountID))
        .add(unicode::canonicalHash(identity.folderKey))
        .add(identity.sharedDriveID.has_value());
    if (identity.sharedDriveID) {
        hasher.add(unicode::canonicalHash(*identity.sharedDriveID));
    }
    hasher.add(identity.frameDestination.has_value());
    if (const auto& frame = identity.frameDestination) {
        hasher.add(unicode::canonicalHash(frame->accountID))
            .add(unicode::canonicalHash(frame->workspaceID))
            .add(unicode::canonicalHash(frame->projectID))
            .add(unicode::canonicalHash(frame->rootFolderID));
    }
    return hasher.value();
}

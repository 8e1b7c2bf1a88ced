#include "Delivery/DeliveryJSON.h"
#include "Delivery/DeliveryValidationJSON.h"
#include "Delivery/DeliveryValidationUnicode.h"
#include "Shared/ClipRecordHashing.h"

#include <QMSettings/Delivery/CloudDeliveryRoute.h>
#include <QMSettings/Delivery/CloudDeliveryValidation.h>
#include <QMSettings/Delivery/FrameIOAPI.h>

namespace {

constexpr std::size_t kDisplayTextMaximumBytes = 256;
constexpr std::size_t kFolderPathMaximumBytes = 1024;

QMExpected<void, CloudDeliveryError> invalidRoute() {
    return QMUnexpected(CloudDeliveryError(CloudDeliveryError::invalidRoute));
}

bool isDisplayText(const std::optional<std::string>& text, std::size_t maximumBytes) {
    return CloudDeliveryValidation::isDisplayText(text ? std::string_view(*text) : std::string_view{},
                                                  maximumBytes);
}

bool frameIORulesHold(const CloudDeliveryRoute& route) {
    return !route.folderPath && !route.sharedDriveID && route.folderID &&
           FrameIOAPI::isEntityID(*route.folderID) && route.frameDestination &&
           route.frameDestination->isValid();
}

bool googleDriveRulesHold(const CloudDeliveryRoute& route) {
    return !route.frameDestination && !route.folderPath && route.folderID &&
           CloudDeliveryValidation::isGoogleDriveID(*route.folderID) &&
           (!route.sharedDriveID || CloudDeliveryValidation::isGoogleDriveID(*route.sharedDriveID));
}

bool dropboxRulesHold(const CloudDeliveryRoute& route) {
    if (route.frameDestination || !route.folderPath ||
        !CloudDeliveryValidation::isDropboxFolderPath(*route.folderPath) || route.sharedDriveID) {
        return false;
    }
    if (route.folderID && !CloudDeliveryValidation::isDropboxFolderID(*route.folderID)) {
        return false;
    }
    // The root has no folder identifier of its own.
    return !(*route.folderPath == "/" && route.folderID);
}

} // namespace

CloudDeliveryRouteIdentity CloudDeliveryRoute::identity() const {
    CloudDeliveryRouteIdentity result;
    result.provider = provider;
    result.accountID = accountID;
    switch (provider.value()) {
    case CloudDeliveryProvider::dropbox:
        result.folderKey =
            folderID ? *folderID
                     : "path:" + delivery_validation_unicode::lowercased(folderPath.value_or(std::string{}));
        break;
    case CloudDeliveryProvider::googleDrive:
        result.folderKey = folderID.value_or(std::string{});
        result.sharedDriveID = sharedDriveID;
        break;
    case CloudDeliveryProvider::frameIO:
        result.folderKey = folderID.value_or(std::string{});
        result.frameDestination = frameDestination;
        break;
    }
    return result;
}

QMExpected<void, CloudDeliveryError> CloudDeliveryRoute::validateStoredFields() const {
    if (frameDestination && !frameDestination->isValid()) {
        return invalidRoute();
    }
    if (!CloudDeliveryValidation::isDisplayText(displayName, kDisplayTextMaximumBytes) ||
        !CloudDeliveryValidation::isDisplayText(accountID, kDisplayTextMaximumBytes) ||
        !isDisplayText(folderPath, kFolderPathMaximumBytes) ||
        !isDisplayText(folderID, kDisplayTextMaximumBytes) ||
        !isDisplayText(sharedDriveID, kDisplayTextMaximumBytes)) {
        return invalidRoute();
    }
    return {};
}

QMExpected<void, CloudDeliveryError> CloudDeliveryRoute::validate() const {
    if (auto stored = validateStoredFields(); !stored) {
        return stored;
    }
    if (!CloudDeliveryValidation::isOpaqueIdentifier(accountID, maximumAccountIDBytes)) {
        return invalidRoute();
    }
    bool providerRulesHold = false;
    switch (provider.value()) {
    case CloudDeliveryProvider::frameIO:
        providerRulesHold = frameIORulesHold(*this);
        break;
    case CloudDeliveryProvider::googleDrive:
        providerRulesHold = googleDriveRulesHold(*this);
        break;
    case CloudDeliveryProvider::dropbox:
        providerRulesHold = dropboxRulesHold(*this);
        break;
    }
    if (!providerRulesHold) {
        return invalidRoute();
    }
    return {};
}

QMJSON SettingsJSONCoding<CloudDeliveryRoute>::encode(const CloudDeliveryRoute& self) {
    using qm_settings_json::putOptional;
    QMJSON object = QMJSON::object();
    object["id"] = qm_settings_json::uuidValue(self.id);
    object["provider"] = std::string(self.provider.rawValue());
    object["enabled"] = self.enabled;
    object["displayName"] = self.displayName;
    object["accountID"] = self.accountID;
    putOptional(object, "folderPath", self.folderPath);
    putOptional(object, "folderID", self.folderID);
    putOptional(object, "sharedDriveID", self.sharedDriveID);
    if (self.frameDestination) {
        object["frameDestination"] = toJSON(*self.frameDestination);
    }
    object["roles"] = std::string(self.roles.rawValue());
    return object;
}

QMExpected<CloudDeliveryRoute, ClipRecordDecodingError>
SettingsJSONCoding<CloudDeliveryRoute>::decode(const QMJSON& value, std::string_view codingPath) {
    using namespace delivery_validation_json;
    ClipRecordJSONReader reader(value, std::string(codingPath));
    CloudDeliveryRoute route;
    route.id = reader.requiredUUID("id");
    route.provider =
        requiredRawValue<CloudDeliveryProvider>(reader, "provider").value_or(CloudDeliveryProvider::dropbox);
    route.enabled = reader.requiredBool("enabled");
    route.displayName = reader.requiredString("displayName");
    route.accountID = reader.requiredString("accountID");
    route.folderPath = reader.optionalString("folderPath");
    route.folderID = reader.optionalString("folderID");
    route.sharedDriveID = reader.optionalString("sharedDriveID");
    route.frameDestination = reader.optionalNested<FrameIODestination>(
        "frameDestination", SettingsJSONCoding<FrameIODestination>::decode);
    route.roles = requiredRawValue<CloudDeliveryRoleSelection>(reader, "roles")
                      .value_or(CloudDeliveryRoleSelection::original);
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return route;
}

std::size_t std::hash<CloudDeliveryRoute>::operator()(const CloudDeliveryRoute& route) const noexcept {
    return ClipRecordHasher()
        .add(route.id)
        .add(route.provider)
        .add(route.enabled)
        .add(route.displayName)
        .add(route.accountID)
        .add(route.folderPath)
        .add(route.folderID)
        .add(route.sharedDriveID)
        .add(route.frameDestination)
        .add(route.roles)
        .value();
}

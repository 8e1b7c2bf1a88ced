#include "Delivery/DeliveryJSON.h"
#include "Shared/ClipRecordHashing.h"
#include "Shared/ClipRecordJSONReader.h"

#include <QMSettings/Delivery/FrameIOAPI.h>
#include <QMSettings/Delivery/FrameIODestination.h>

bool FrameIODestination::isValid() const {
    return FrameIOAPI::isEntityID(accountID) && FrameIOAPI::isEntityID(workspaceID) &&
           FrameIOAPI::isEntityID(projectID) && FrameIOAPI::isEntityID(rootFolderID);
}

QMJSON SettingsJSONCoding<FrameIODestination>::encode(const FrameIODestination& self) {
    QMJSON object = QMJSON::object();
    object["accountID"] = self.accountID;
    object["workspaceID"] = self.workspaceID;
    object["projectID"] = self.projectID;
    object["rootFolderID"] = self.rootFolderID;
    return object;
}

QMExpected<FrameIODestination, ClipRecordDecodingError>
SettingsJSONCoding<FrameIODestination>::decode(const QMJSON& value, std::string_view codingPath) {
    ClipRecordJSONReader reader(value, std::string(codingPath));
    FrameIODestination destination;
    destination.accountID = reader.requiredString("accountID");
    destination.workspaceID = reader.requiredString("workspaceID");
    destination.projectID = reader.requiredString("projectID");
    destination.rootFolderID = reader.requiredString("rootFolderID");
    if (reader.failed()) {
        return QMUnexpected(*reader.error());
    }
    return destination;
}

std::size_t std::hash<FrameIODestination>::operator()(const FrameIODestination& destination) const noexcept {
    return ClipRecordHasher()
        .add(destination.accountID)
        .add(destination.workspaceID)
        .add(destination.projectID)
        .add(destination.rootFolderID)
        .value();
}

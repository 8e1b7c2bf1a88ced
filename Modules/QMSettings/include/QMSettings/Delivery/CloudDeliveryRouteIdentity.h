#pragma once
// The remote place a cloud delivery route writes to, apart from the route's id, label, switch and
// role selection. The delivery engine keys upload jobs by it and checks what the remote side reports
// against it: queued uploads run only while an enabled route of the current settings has the same
// identity. Routes derive it (CloudDeliveryRoute::identity); delivery records store it.
//
// Equality compares all five fields, texts by canonical equivalence ("é" as one scalar equals "e"
// with a combining accent) with letter case significant; the hash agrees with it.
//
// JSON form: "provider", "accountID" and "folderKey" required; "sharedDriveID" and
// "frameDestination" written only when present and read as absent when missing or null.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Delivery/CloudDeliveryProvider.h>
#include <QMSettings/Delivery/FrameIODestination.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct CloudDeliveryRouteIdentity {
    CloudDeliveryProvider provider = CloudDeliveryProvider::dropbox;
    std::string accountID;
    // The folder in the provider's terms: an identifier, or for a Dropbox folder known only by its
    // path "path:" and the lower-cased path.
    std::string folderKey;
    // Google Drive only: the shared drive.
    std::optional<std::string> sharedDriveID;
    // Frame.io only.
    std::optional<FrameIODestination> frameDestination;

    friend bool operator==(const CloudDeliveryRouteIdentity& a, const CloudDeliveryRouteIdentity& b);
};

template <> struct std::hash<CloudDeliveryRouteIdentity> {
    std::size_t operator()(const CloudDeliveryRouteIdentity& identity) const noexcept;
};

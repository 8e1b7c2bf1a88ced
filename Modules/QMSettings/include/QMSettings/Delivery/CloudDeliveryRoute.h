#pragma once
// One upload target of a project's cloud delivery: a provider, one signed-in account of it, one
// remote folder, and which files of each take it receives. A project's cloud delivery settings hold
// up to eight; the configuration document stores them.
//
// Nothing is trimmed, lower-cased or otherwise normalised when a route is made or checked: the
// account and folder identifiers reach provider requests exactly as stored, so both checks refuse
// anything a request could not carry safely.
//
// JSON form: member names are the field names. Required: "id" (UUID text), "provider", "enabled",
// "displayName", "accountID", "roles"; "folderPath", "folderID", "sharedDriveID" and
// "frameDestination" are written only when present and read as absent when missing or null. A
// missing required member, a wrong type or an unknown stored name fails the whole route.
//
// A plain value: copy it freely; every member may be called from any thread (a default-made route
// draws a random UUID).

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Delivery/CloudDeliveryError.h>
#include <QMSettings/Delivery/CloudDeliveryProvider.h>
#include <QMSettings/Delivery/CloudDeliveryRoles.h>
#include <QMSettings/Delivery/CloudDeliveryRouteIdentity.h>
#include <QMSettings/Delivery/FrameIODestination.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct CloudDeliveryRoute {
    // The largest account identifier, in UTF-8 bytes.
    static constexpr std::size_t maximumAccountIDBytes = 256;

    // Unique among the routes of one project.
    QMUUID id = QMUUID::random();
    CloudDeliveryProvider provider = CloudDeliveryProvider::dropbox;
    // Only enabled routes receive uploads and are held to the provider rules of validate().
    bool enabled = false;
    std::string displayName;
    // The signed-in account the route uploads with, as the account layer reports it.
    std::string accountID;
    // Dropbox only: the folder's path, "/" being the account's root.
    std::optional<std::string> folderPath;
    // The provider's folder identifier: optional for Dropbox, required for Google Drive and Frame.io.
    std::optional<std::string> folderID;
    // Google Drive only: the shared drive that holds the folder.
    std::optional<std::string> sharedDriveID;
    // Frame.io only.
    std::optional<FrameIODestination> frameDestination;
    CloudDeliveryRoleSelection roles = CloudDeliveryRoleSelection::original;

    // The remote place this route writes to. A Dropbox folder given only by its path is keyed by the
    // lower-cased path, so /Dailies and /dailies are the same place.
    CloudDeliveryRouteIdentity identity() const;

    // What every stored route must satisfy, enabled or not: a valid Frame.io destination when one is
    // present, and display texts within their limits (name, account, shared drive and folder
    // identifier 256 bytes, folder path 1024 bytes). Refuses with invalidRoute.
    QMExpected<void, CloudDeliveryError> validateStoredFields() const;
    // The stored-field check, an opaque account identifier, and the provider's rules for folders,
    // shared drives and Frame.io destinations. Refuses with invalidRoute.
    QMExpected<void, CloudDeliveryError> validate() const;

    friend bool operator==(const CloudDeliveryRoute&, const CloudDeliveryRoute&) = default;
};

template <> struct std::hash<CloudDeliveryRoute> {
    std::size_t operator()(const CloudDeliveryRoute& route) const noexcept;
};

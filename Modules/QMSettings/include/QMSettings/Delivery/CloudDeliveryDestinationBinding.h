#pragma once
// Binds one recording destination (by its id) to the role its files play in cloud delivery:
// delivered as originals or as proxies. JSON: "destinationID" (UUID text) and "role" ("original"
// or "proxy"), both required.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Delivery/CloudDeliveryRoles.h>
#include <QMSettings/Take/ClipRecordCodingError.h>
#include <cstddef>
#include <functional>
#include <string_view>

struct CloudDeliveryDestinationBinding {
    QMUUID destinationID;
    CloudDeliveryAssetRole role = CloudDeliveryAssetRole::original;

    friend bool operator==(const CloudDeliveryDestinationBinding&,
                           const CloudDeliveryDestinationBinding&) = default;
};

template <> struct std::hash<CloudDeliveryDestinationBinding> {
    std::size_t operator()(const CloudDeliveryDestinationBinding& binding) const noexcept;
};

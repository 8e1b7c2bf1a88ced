#pragma once
// The roles of the files of a take that cloud delivery sends: one file's role (the recorded media,
// original, or its proxy recording) and the selection of roles a route receives (original, proxy or
// both). Each is stored by its stored name; a name outside the list fails the value that holds it.
// Plain values: copy them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>

struct CloudDeliveryAssetRoleCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        original,
        proxy,
    };
};

// Implicit from the case so that `CloudDeliveryAssetRole role = CloudDeliveryAssetRole::proxy;`
// reads like the enumeration.
class CloudDeliveryAssetRole : public QMRawValueEnum<CloudDeliveryAssetRole, CloudDeliveryAssetRoleCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{original, "original"}, {proxy, "proxy"}};
};
static_assert(CloudDeliveryAssetRole::hasDistinctRows());

struct CloudDeliveryRoleSelectionCases {
    // Declaration order is the order of allCases().
    enum Value : std::int32_t {
        original,
        proxy,
        both,
    };
};

class CloudDeliveryRoleSelection
    : public QMRawValueEnum<CloudDeliveryRoleSelection, CloudDeliveryRoleSelectionCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {
        {original, "original"}, {proxy, "proxy"}, {both, "both"}};

    // both includes every role; original and proxy include only the role they name.
    constexpr bool includes(CloudDeliveryAssetRole role) const {
        switch (value()) {
        case both:
            return true;
        case original:
            return role == CloudDeliveryAssetRole::original;
        case proxy:
            return role == CloudDeliveryAssetRole::proxy;
        }
        return false;
    }
};
static_assert(CloudDeliveryRoleSelection::hasDistinctRows());

#include <QMSettings/Delivery/CloudDeliveryAssetRole.h>

std::optional<CloudDeliveryAssetRole> CloudDeliveryAssetRole::fromRawValue(std::string_view rawValue) {
    for (const CloudDeliveryAssetRole role : allCases()) {
        if (role.rawValue() == rawValue) {
            return role;
        }
    }
    return std::nullopt;
}

std::string_view CloudDeliveryAssetRole::rawValue() const {
    switch (value_) {
    case original:
        return "original";
    case proxy:
        return "proxy";
    }
    return {};
}

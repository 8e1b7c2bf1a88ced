#include <QMSettings/Delivery/CloudDeliveryRoleSelection.h>

std::optional<CloudDeliveryRoleSelection>
CloudDeliveryRoleSelection::fromRawValue(std::string_view rawValue) {
    for (const CloudDeliveryRoleSelection roles : allCases()) {
        if (roles.rawValue() == rawValue) {
            return roles;
        }
    }
    return std::nullopt;
}

std::string_view CloudDeliveryRoleSelection::rawValue() const {
    switch (value_) {
    case original:
        return "original";
    case proxy:
        return "proxy";
    case both:
        return "both";
    }
    return {};
}

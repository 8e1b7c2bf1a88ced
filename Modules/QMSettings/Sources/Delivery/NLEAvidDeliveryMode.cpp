#include <QMSettings/Delivery/NLEAvidDeliveryMode.h>

std::optional<NLEAvidDeliveryMode> NLEAvidDeliveryMode::fromRawValue(std::string_view rawValue) {
    for (const NLEAvidDeliveryMode mode : allCases()) {
        if (mode.rawValue() == rawValue) {
            return mode;
        }
    }
    return std::nullopt;
}

std::string_view NLEAvidDeliveryMode::rawValue() const {
    switch (value_) {
    case externalSDK:
        return "externalSDK";
    case preparedDelivery:
        return "preparedDelivery";
    }
    return {};
}

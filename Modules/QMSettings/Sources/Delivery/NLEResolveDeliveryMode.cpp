#include <QMSettings/Delivery/NLEResolveDeliveryMode.h>

std::optional<NLEResolveDeliveryMode> NLEResolveDeliveryMode::fromRawValue(std::string_view rawValue) {
    if (rawValue == "automatic") {
        return automatic;
    }
    if (rawValue == "preparedScript") {
        return preparedScript;
    }
    return std::nullopt;
}

std::string_view NLEResolveDeliveryMode::rawValue() const {
    switch (value_) {
    case automatic:
        return "automatic";
    case preparedScript:
        return "preparedScript";
    }
    return {};
}

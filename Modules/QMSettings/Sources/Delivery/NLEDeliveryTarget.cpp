#include <QMSettings/Delivery/NLEDeliveryTarget.h>

std::optional<NLEDeliveryTarget> NLEDeliveryTarget::fromRawValue(std::string_view rawValue) {
    for (const NLEDeliveryTarget target : allCases()) {
        if (target.rawValue() == rawValue) {
            return target;
        }
    }
    return std::nullopt;
}

std::string_view NLEDeliveryTarget::rawValue() const {
    switch (value_) {
    case finalCutPro:
        return "finalCutPro";
    case premierePro:
        return "premierePro";
    case avidMediaComposer:
        return "avidMediaComposer";
    case daVinciResolve:
        return "daVinciResolve";
    }
    return {};
}

std::string_view NLEDeliveryTarget::displayName() const {
    switch (value_) {
    case finalCutPro:
        return "Final Cut Pro";
    case premierePro:
        return "Premiere Pro";
    case avidMediaComposer:
        return "Avid Media Composer";
    case daVinciResolve:
        return "DaVinci Resolve";
    }
    return {};
}

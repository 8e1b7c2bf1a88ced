#include <QMSettings/Delivery/NLEDeliveryTarget.h>

std::string_view NLEDeliveryTarget::displayName() const {
    switch (value()) {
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

std::string_view FinalCutEdition::displayName() const {
    switch (value()) {
    case purchase:
        return "Final Cut Pro";
    case subscription:
        return "Final Cut Pro Creator Studio";
    }
    return {};
}

#include <QMSettings/Delivery/FinalCutEdition.h>

std::optional<FinalCutEdition> FinalCutEdition::fromRawValue(std::string_view rawValue) {
    for (const FinalCutEdition edition : allCases()) {
        if (edition.rawValue() == rawValue) {
            return edition;
        }
    }
    return std::nullopt;
}

std::string_view FinalCutEdition::rawValue() const {
    switch (value_) {
    case purchase:
        return "purchase";
    case subscription:
        return "subscription";
    }
    return {};
}

std::string_view FinalCutEdition::displayName() const {
    switch (value_) {
    case purchase:
        return "Final Cut Pro";
    case subscription:
        return "Final Cut Pro Creator Studio";
    }
    return {};
}

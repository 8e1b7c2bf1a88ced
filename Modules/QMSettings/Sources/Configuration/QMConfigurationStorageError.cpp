#include <QMSettings/Configuration/QMConfigurationStorageError.h>

std::string QMConfigurationStorageError::description() const {
    const std::string number = std::to_string(payload_);
    switch (case_) {
    case Case::documentTooLarge:
        return "Configuration exceeds its " + number + "-byte safety limit.";
    case Case::unsupportedSchemaVersion:
        return "Configuration schema " + number + " requires a newer version of Mirelvast.";
    case Case::schemaVersionBelowReadableFloor:
        return "Configuration schema " + number + " is not a version Mirelvast ever wrote.";
    case Case::invalidName:
        return "Configuration name is invalid.";
    case Case::invalidFile:
        return "Configuration must be a regular app-owned file.";
    case Case::invalidDocument:
        break;
    }
    return "Configuration contains invalid or unbounded values.";
}

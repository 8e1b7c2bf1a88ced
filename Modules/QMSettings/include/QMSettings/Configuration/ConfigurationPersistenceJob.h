#pragma once
// QMConfigurationPersistenceJob: one configuration document to write, and the configuration
// persistence lane that writes such jobs (QMConfigurationPersistenceLane).
// perform() creates the folder (with intermediate folders), validates the document with the storage
// policy, encodes it indented with sorted keys and writes it atomically; the first failure is the
// result, so an invalid document is never written.
// A plain value: copy it freely. perform() runs on whatever thread calls it; the lane calls it only
// on its queue.

#include <QMBase/QMExpected.h>
#include <QMSettings/Configuration/ConfigurationPersistenceLane.h>
#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMSettings/Configuration/QMConfiguration.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <filesystem>
#include <system_error>
#include <variant>

struct QMConfigurationPersistenceJob {
    // The file system's error of the folder creation, a validation error (the storage policy's or a
    // delivery settings check's), an encoding error, or the storage policy's write error.
    using Error = std::variant<std::error_code, QMConfigurationStorageError,
                               NLEDeliveryProjectSettings::ValidationError, CloudDeliveryError,
                               SavedRecordEncodingError>;
    using Result = QMExpected<void, Error>;

    std::filesystem::path directoryURL;
    std::filesystem::path fileURL;
    QMConfiguration configuration;

    Result perform() const;
};

using QMConfigurationPersistenceLane = QMConfigurationPersistenceLaneOf<QMConfigurationPersistenceJob>;

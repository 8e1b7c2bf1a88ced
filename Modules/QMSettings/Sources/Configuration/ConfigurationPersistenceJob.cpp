#include "Configuration/ConfigurationJSON.h"

#include <QMSettings/Configuration/ConfigurationPersistenceJob.h>

QMConfigurationPersistenceJob::Result QMConfigurationPersistenceJob::perform() const {
    if (const std::error_code created = QMConfigurationPersistenceCreateDirectory(directoryURL)) {
        return QMUnexpected(Error(created));
    }
    if (auto validated = QMConfigurationStoragePolicy::validate(configuration); !validated) {
        return std::visit([](const auto& error) { return Result(QMUnexpected(Error(error))); },
                          validated.error());
    }
    auto encoded = toJSON(configuration);
    if (!encoded) {
        return QMUnexpected(Error(encoded.error()));
    }
    // A text that is not UTF-8 (a file path, say) is refused rather than written changed.
    const auto bytes = qm_settings_json::dumpIndented(*encoded);
    if (!bytes) {
        return QMUnexpected(Error(
            SavedRecordEncodingError{bytes.error().codingPath, SavedRecordEncodingError::Kind::invalidText}));
    }
    if (auto written = QMConfigurationStoragePolicy::write(std::string_view(*bytes), fileURL); !written) {
        return QMUnexpected(Error(written.error()));
    }
    return {};
}

#include <QMSettings/Configuration/ConfigurationPersistenceLane.h>

QMDispatchQueue QMConfigurationPersistenceLaneDefaultQueue() {
    QMDispatchQueueAttributes attributes;
    attributes.qosClass = QMQoSClass::utility;
    return QMDispatchQueue::makeSerial(std::string(QM_APPLICATION_IDENTIFIER) + ".configuration.persistence",
                                       attributes);
}

std::error_code QMConfigurationPersistenceCreateDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return error;
    }
    if (!std::filesystem::is_directory(directory, error)) {
        return error ? error : std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

#include "Configuration/ConfigurationJSON.h"

#include <QMSettings/Configuration/NamedConfigurationStorage.h>
#include <QMText/QMTextASCIICase.h>
#include <QMThreadKit/QMAssert.h>
#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr std::string_view folderOfflineEnglish =
    "Recording folder is offline: %@ — using ~/Videos/Mirelvast for this session. The original path is "
    "preserved and restored when that volume returns.";

void createDirectoryIgnoringFailure(const std::filesystem::path& directory) {
    (void)QMConfigurationPersistenceCreateDirectory(directory);
}

std::string folderOfflineWarning(const std::string& savedPath,
                                 const QMNamedConfigurationStorage::LocalizationLookup& localize) {
    std::string format = localize ? localize(QMNamedConfigurationStorage::folderOfflineKey)
                                  : std::string(folderOfflineEnglish);
    if (const auto at = format.find("%@"); at != std::string::npos) {
        format.replace(at, 2, savedPath);
    }
    return format;
}

bool existsFollowingLinks(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace

bool QMNamedConfigurationStorage::targetsReservedAutosave(std::string_view name,
                                                          const std::filesystem::path& directory,
                                                          std::string_view reservedName) {
    QMAssertOffMain();
    // The reserved name is ASCII; a fixed-locale comparison folds only ASCII letters.
    if (QMTextEqualsIgnoringASCIICase(name, reservedName)) {
        return true;
    }
    const auto candidate = QMConfigurationStoragePolicy::fileURL(directory, name);
    const auto reserved = QMConfigurationStoragePolicy::fileURL(directory, reservedName);
    if (!candidate || !reserved) {
        return false;
    }
    struct stat candidateStatus {};
    struct stat reservedStatus {};
    if (::lstat(candidate->c_str(), &candidateStatus) != 0 ||
        ::lstat(reserved->c_str(), &reservedStatus) != 0) {
        return false;
    }
    return candidateStatus.st_dev == reservedStatus.st_dev && candidateStatus.st_ino == reservedStatus.st_ino;
}

std::optional<QMConfigurationPersistenceJob::Result>
QMNamedConfigurationStorage::save(const QMConfigurationPersistenceJob& job, bool isProtected,
                                  std::string_view reservedName) {
    QMAssertOffMain();
    if (isProtected && targetsReservedAutosave(job.configuration.name, job.directoryURL, reservedName)) {
        return std::nullopt;
    }
    return job.perform();
}

std::vector<std::string> QMNamedConfigurationStorage::list(const std::filesystem::path& directory,
                                                           std::string_view reservedName) {
    QMAssertOffMain();
    createDirectoryIgnoringFailure(directory);
    auto listed = QMConfigurationStoragePolicy::listBaseNames(directory);
    if (!listed) {
        return {};
    }
    std::vector<std::string> names;
    names.reserve(listed->size());
    for (auto& name : *listed) {
        if (names.size() == QMConfigurationStoragePolicy::maximumConfigurationCount) {
            break;
        }
        if (!targetsReservedAutosave(name, directory, reservedName)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

QMNamedConfigurationReadResult QMNamedConfigurationStorage::read(std::string_view name,
                                                                 const std::filesystem::path& directory,
                                                                 const std::filesystem::path& fallback,
                                                                 const CancellationCheck& isCancelled,
                                                                 const LocalizationLookup& localize) {
    QMAssertOffMain();
    using Error = QMNamedConfigurationReadResult::Error;
    using SchemaError = QMConfigurationStoragePolicy::SchemaError;
    const auto fail = [](Error error) {
        return QMNamedConfigurationReadResult(QMUnexpected(std::move(error)));
    };
    createDirectoryIgnoringFailure(directory);
    const auto file = QMConfigurationStoragePolicy::fileURL(directory, name);
    if (!file) {
        return fail(SchemaError(file.error()));
    }
    const auto bytes = QMConfigurationStoragePolicy::read(*file);
    if (!bytes) {
        return fail(SchemaError(bytes.error()));
    }
    if (auto header = QMConfigurationStoragePolicy::validateSupportedSchema(*bytes); !header) {
        return fail(header.error());
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const auto json = qm_settings_json::parse(text);
    if (!json) {
        return fail(SchemaError(QMConfigurationStoragePolicy::SchemaDecodingError::notJSON));
    }
    auto decoded = fromJSON<QMConfiguration>(*json, localize);
    if (!decoded) {
        return fail(decoded.error());
    }
    if (auto valid = QMConfigurationStoragePolicy::validate(*decoded); !valid) {
        return fail(valid.error());
    }
    auto destinations = preflightDestinations(*decoded, fallback, isCancelled, localize);
    return QMNamedConfigurationReadResult(
        QMNamedConfigurationReadResult::Loaded{std::move(*decoded), std::move(destinations)});
}

void QMNamedConfigurationStorage::remove(std::string_view name, const std::filesystem::path& directory,
                                         std::string_view reservedName, bool isProtected) {
    QMAssertOffMain();
    if (isProtected && targetsReservedAutosave(name, directory, reservedName)) {
        return;
    }
    const auto file = QMConfigurationStoragePolicy::fileURL(directory, name);
    if (!file) {
        return;
    }
    createDirectoryIgnoringFailure(directory);
    (void)QMConfigurationStoragePolicy::remove(*file);
}

QMNamedConfigurationDestinationMap QMNamedConfigurationStorage::preflightDestinations(
    const QMConfiguration& configuration, const std::filesystem::path& fallbackRecordingDirectory,
    const CancellationCheck& isCancelled, const LocalizationLookup& localize) {
    QMAssertOffMain();
    QMNamedConfigurationDestinationMap resolutions;
    resolutions.reserve(configuration.destinations.size());
    for (const auto& destination : configuration.destinations) {
        if (isCancelled && isCancelled()) {
            return {};
        }
        QMNamedConfigurationDestinationResolution resolution;
        resolution.folderBookmarkData = destination.folderBookmarkData;
        if (!destination.folderPath.empty() && !existsFollowingLinks(destination.folderPath)) {
            resolution.folderPath = fallbackRecordingDirectory.string();
            resolution.offlineOriginalFolderPath = destination.folderPath;
            resolution.warningMessage = folderOfflineWarning(destination.folderPath, localize);
        } else {
            resolution.folderPath = destination.folderPath;
        }
        resolutions.insert_or_assign(destination.id, std::move(resolution));
    }
    return resolutions;
}

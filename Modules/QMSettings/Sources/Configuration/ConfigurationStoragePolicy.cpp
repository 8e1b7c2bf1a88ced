#include "Shared/SettingsJSON.h"

#include <QMFoundation/QMBoundedFileIO.h>
#include <QMFoundation/QMBoundedJSON.h>
#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMText/QMUTF8.h>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace fs = std::filesystem;

namespace {

using Policy = QMConfigurationStoragePolicy;

QMUnexpected<QMConfigurationStorageError> refuse(QMConfigurationStorageError error) {
    return QMUnexpected(std::move(error));
}

// The folder must be a directory reached without following a link.
bool isTrustedDirectory(const fs::path& folder) {
    auto status = QMBoundedFileIO::statusNoFollow(folder);
    return status && QMBoundedFileIO::isDirectory(*status);
}

bool hasValidFileName(const fs::path& file) {
    if (file.extension().string() != ".json") {
        return false;
    }
    return Policy::isValidBaseName(file.stem().string());
}

QMConfigurationStorageError mapWriteError(const QMBoundedFileIOError& error) {
    if (error.is<QMBoundedFileIOError::DocumentTooLarge>()) {
        return QMConfigurationStorageError::documentTooLarge(Policy::maximumDocumentBytes);
    }
    return QMConfigurationStorageError::invalidFile();
}

// Canonical decomposition, so that equivalent names sort together; ill-formed text sorts as is.
std::string sortKey(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || nfd == nullptr) {
        return name;
    }
    const icu::UnicodeString normalized = nfd->normalize(icu::UnicodeString::fromUTF8(name), status);
    if (U_FAILURE(status)) {
        return name;
    }
    std::string key;
    normalized.toUTF8String(key);
    return key;
}

// Reads the top-level "schemaVersion" member and stops there; the rest of the document is left to
// the full read that follows. The first such member counts.
class SchemaHeaderReader {
public:
    using string_t = QMJSON::string_t;

    bool isObject = false;
    // The member's value when it is a scalar; an object or array stands as an empty object.
    std::optional<QMJSON> version;

    bool null() { return value(QMJSON(nullptr)); }
    bool boolean(bool flag) { return value(QMJSON(flag)); }
    bool number_integer(QMJSON::number_integer_t number) { return value(QMJSON(number)); }
    bool number_unsigned(QMJSON::number_unsigned_t number) { return value(QMJSON(number)); }
    bool number_float(QMJSON::number_float_t number, const string_t&) { return value(QMJSON(number)); }
    bool string(string_t& text) { return value(QMJSON(std::move(text))); }
    bool binary(QMJSON::binary_t&) { return value(QMJSON::object()); }
    bool start_object(std::size_t) {
        if (depth_ == 0) {
            isObject = true;
        }
        return open();
    }
    bool key(string_t& name) {
        atVersion_ = depth_ == 1 && name == "schemaVersion";
        return true;
    }
    bool end_object() { return close(); }
    // A top level that is not an object needs no further reading.
    bool start_array(std::size_t) { return depth_ != 0 && open(); }
    bool end_array() { return close(); }

private:
    bool value(QMJSON scalar) {
        if (depth_ == 0) {
            return false;
        }
        if (atVersion_) {
            version = std::move(scalar);
            return false;
        }
        return true;
    }
    bool open() {
        if (atVersion_) {
            version = QMJSON::object();
            return false;
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
    bool atVersion_ = false;
};

} // namespace

bool QMConfigurationStoragePolicy::isValidBaseName(std::string_view baseName) {
    if (baseName.empty() || baseName == "." || baseName == ".." || baseName.size() > maximumNameBytes ||
        baseName.find('/') != std::string_view::npos) {
        return false;
    }
    for (std::size_t offset = 0; offset < baseName.size();) {
        const QMUTF8Decoded decoded = QMUTF8DecodeNext(baseName, offset);
        if (!decoded.isValid()) {
            return false;
        }
        offset += decoded.length;
        const auto category = u_charType(static_cast<UChar32>(decoded.scalar));
        if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR) {
            return false;
        }
    }
    return true;
}

Policy::Result<fs::path> QMConfigurationStoragePolicy::fileURL(const fs::path& folder,
                                                               std::string_view baseName) {
    if (!isValidBaseName(baseName)) {
        return refuse(QMConfigurationStorageError::invalidName());
    }
    fs::path standardFolder = folder.lexically_normal();
    // A trailing separator leaves an empty file name behind; the folder itself is meant.
    if (!standardFolder.has_filename() && standardFolder.has_parent_path() &&
        standardFolder != standardFolder.root_path()) {
        standardFolder = standardFolder.parent_path();
    }
    fs::path file = (standardFolder / (std::string(baseName) + ".json")).lexically_normal();
    if (file.parent_path() != standardFolder) {
        return refuse(QMConfigurationStorageError::invalidName());
    }
    return file;
}

Policy::Result<std::vector<std::string>> QMConfigurationStoragePolicy::listBaseNames(const fs::path& folder) {
    if (!isTrustedDirectory(folder)) {
        return refuse(QMConfigurationStorageError::invalidFile());
    }
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return names;
    }
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        const fs::path& path = it->path();
        const std::string fileName = path.filename().string();
        if (fileName.empty() || fileName.front() == '.' || path.extension().string() != ".json") {
            continue;
        }
        if (names.size() >= maximumConfigurationCount) {
            break;
        }
        auto status = QMBoundedFileIO::statusNoFollow(path);
        if (!status || !QMBoundedFileIO::isRegularFile(*status, true)) {
            continue;
        }
        std::string baseName = path.stem().string();
        if (!isValidBaseName(baseName)) {
            continue;
        }
        names.push_back(std::move(baseName));
    }
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& name : names) {
        keyed.emplace_back(sortKey(name), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& entry : keyed) {
        names.push_back(std::move(entry.second));
    }
    return names;
}

Policy::Result<std::vector<std::uint8_t>> QMConfigurationStoragePolicy::read(const fs::path& file) {
    if (!isTrustedDirectory(file.parent_path())) {
        return refuse(QMConfigurationStorageError::invalidFile());
    }
    if (!hasValidFileName(file)) {
        return refuse(QMConfigurationStorageError::invalidName());
    }
    QMBoundedFileIOReadOptions options;
    options.requireSingleLink = true;
    auto bytes = QMBoundedFileIO::readRegularFile(file, maximumDocumentBytes, options);
    if (!bytes) {
        return refuse(mapWriteError(bytes.error()));
    }
    return std::move(bytes).value();
}

QMExpected<void, Policy::SchemaError>
QMConfigurationStoragePolicy::validateSupportedSchema(std::span<const std::uint8_t> bytes) {
    return validateSupportedSchema(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

QMExpected<void, Policy::SchemaError>
QMConfigurationStoragePolicy::validateSupportedSchema(std::string_view bytes) {
    // The header is read before anything else and without the depth limit, so that a newer file is
    // refused as newer whatever its body holds; nothing is built, so no depth costs memory.
    SchemaHeaderReader header;
    const auto read = QMBoundedJSON::readEvents(bytes, QMBoundedJSON::unboundedDepth, header);
    if (!read && read.error() != QMBoundedJSON::Error::stoppedByHandler) {
        return QMUnexpected(SchemaError(SchemaDecodingError::notJSON));
    }
    if (!header.isObject) {
        return QMUnexpected(SchemaError(SchemaDecodingError::notAnObject));
    }
    // A missing version and null both read as absent.
    if (!header.version || header.version->is_null()) {
        return {};
    }
    const auto version = qm_settings_json::integerValue(*header.version);
    if (!version) {
        return QMUnexpected(SchemaError(SchemaDecodingError::versionNotInteger));
    }
    if (*version > currentSchemaVersion) {
        return QMUnexpected(SchemaError(QMConfigurationStorageError::unsupportedSchemaVersion(*version)));
    }
    return {};
}

Policy::Result<void> QMConfigurationStoragePolicy::write(std::string_view bytes, const fs::path& file) {
    return write(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        file);
}

Policy::Result<void> QMConfigurationStoragePolicy::write(std::span<const std::uint8_t> bytes,
                                                         const fs::path& file) {
    if (bytes.size() > static_cast<std::size_t>(maximumDocumentBytes)) {
        return refuse(QMConfigurationStorageError::documentTooLarge(maximumDocumentBytes));
    }
    if (!isTrustedDirectory(file.parent_path())) {
        return refuse(QMConfigurationStorageError::invalidFile());
    }
    if (!hasValidFileName(file)) {
        return refuse(QMConfigurationStorageError::invalidName());
    }
    auto status = QMBoundedFileIO::statusNoFollow(file);
    if (!status) {
        const auto* system = status.error().as<QMBoundedFileIOError::System>();
        if (system == nullptr || system->errnoValue != ENOENT) {
            return refuse(QMConfigurationStorageError::invalidFile());
        }
    } else if (!QMBoundedFileIO::isRegularFile(*status, true)) {
        return refuse(QMConfigurationStorageError::invalidFile());
    }
    QMBoundedFileIOWriteOptions options;
    options.permissions = 0600;
    options.requireExistingSingleLink = true;
    auto written = QMBoundedFileIO::writeAtomically(bytes, file, maximumDocumentBytes, options);
    if (!written) {
        return refuse(mapWriteError(written.error()));
    }
    return {};
}

QMExpected<void, Policy::RemoveError> QMConfigurationStoragePolicy::remove(const fs::path& file) {
    if (!isTrustedDirectory(file.parent_path())) {
        return QMUnexpected(RemoveError(QMConfigurationStorageError::invalidFile()));
    }
    if (!hasValidFileName(file)) {
        return QMUnexpected(RemoveError(QMConfigurationStorageError::invalidName()));
    }
    auto status = QMBoundedFileIO::statusNoFollow(file);
    if (!status) {
        const auto* system = status.error().as<QMBoundedFileIOError::System>();
        if (system != nullptr && system->errnoValue == ENOENT) {
            return {};
        }
        return QMUnexpected(RemoveError(QMConfigurationStorageError::invalidFile()));
    }
    if (!QMBoundedFileIO::isRegularFile(*status, true)) {
        return QMUnexpected(RemoveError(QMConfigurationStorageError::invalidFile()));
    }
    std::error_code error;
    if (!fs::remove(file, error) && error) {
        return QMUnexpected(RemoveError(error));
    }
    return {};
}

std::vector<std::string>
QMConfigurationStoragePolicy::retainedDestinationIDs(const std::vector<std::string>& destinationIDs,
                                                     const std::unordered_set<QMUUID>& liveDestinationIDs) {
    std::vector<std::string> kept;
    std::unordered_set<QMUUID> seen;
    for (const std::string& text : destinationIDs) {
        const auto uuid = QMUUID::fromString(text);
        if (!uuid || !liveDestinationIDs.contains(*uuid) || !seen.insert(*uuid).second) {
            continue;
        }
        kept.push_back(text);
    }
    return kept;
}

std::unordered_set<QMUUID>
QMConfigurationStoragePolicy::retainedDestinationIDSet(const std::vector<std::string>& destinationIDs,
                                                       const std::unordered_set<QMUUID>& liveDestinationIDs) {
    std::unordered_set<QMUUID> kept;
    for (const std::string& text : destinationIDs) {
        const auto uuid = QMUUID::fromString(text);
        if (uuid && liveDestinationIDs.contains(*uuid)) {
            kept.insert(*uuid);
        }
    }
    return kept;
}

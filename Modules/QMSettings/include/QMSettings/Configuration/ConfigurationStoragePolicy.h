#pragma once
// QMConfigurationStoragePolicy: the rules every configuration file obeys and the file operations
// that enforce them: names and file names, the trusted folder and files, the 16 MiB limit and the
// bounded read, the schema header read before the whole document, the atomic write, the guarded
// removal, the listing, and the filtering of destination references.
//
// A configuration that fails any check is reported as an error and left exactly as it was: nothing
// here retries, repairs, renames or moves a file, and no operation leaves a partial file behind.
// Symbolic links are never followed: every status query uses the link itself.
//
// Ownership: no state; every operation is static and touches only what its arguments name.
// Threads: any thread; operations on different files do not interfere. Concurrent writers of one
// file are serialised by the persistence lane, not here.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Configuration/QMConfigurationStorageError.h>
#include <QMSettings/Delivery/CloudDeliveryError.h>
#include <QMSettings/Delivery/NLEDeliveryProjectSettings.h>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <variant>
#include <vector>

struct QMConfiguration;

class QMConfigurationStoragePolicy {
public:
    static constexpr std::int64_t maximumDocumentBytes = 16'777'216;
    static constexpr std::size_t maximumNameBytes = 200;
    static constexpr std::size_t maximumConfigurationCount = 10'000;
    static constexpr std::size_t maximumSourceCount = 1'024;
    static constexpr std::size_t maximumDestinationCount = 1'024;
    static constexpr std::size_t maximumNestedElementCount = 20'000;
    static constexpr std::size_t maximumSourceAudioMapElementCount = 32;
    // The newest schema this build reads and writes.
    static constexpr std::int64_t currentSchemaVersion = 9;

    // Why the schema header could not be decoded (the header decoder's own errors).
    enum class SchemaDecodingError { notJSON, notAnObject, versionNotInteger };
    using SchemaError = std::variant<QMConfigurationStorageError, SchemaDecodingError>;
    // A delivery settings check's own error passes through unchanged.
    using ValidationError = std::variant<QMConfigurationStorageError,
                                         NLEDeliveryProjectSettings::ValidationError, CloudDeliveryError>;
    // Errors of the deletion itself pass through as the platform's error.
    using RemoveError = std::variant<QMConfigurationStorageError, std::error_code>;

    template <class T> using Result = QMExpected<T, QMConfigurationStorageError>;

    QMConfigurationStoragePolicy() = delete;

    // The file of the configuration named baseName: folder/baseName.json, standardised. invalidName
    // for a name that breaks the base-name rule or would leave the folder. The file need not exist.
    static Result<std::filesystem::path> fileURL(const std::filesystem::path& folder,
                                                 std::string_view baseName);

    // The base names of the stored configurations: direct, visible, regular single-link ".json"
    // files with valid base names, at most 10,000, sorted by scalar values after canonical
    // normalisation. invalidFile when the folder is not a directory (a link to one included); a
    // folder that cannot be enumerated gives an empty list.
    static Result<std::vector<std::string>> listBaseNames(const std::filesystem::path& folder);

    // The bytes of a configuration file, read with the 16 MiB limit and a single link required.
    // documentTooLarge(16777216) for a larger file; invalidFile for a link, a non-regular file, more
    // than one hard link, a change during the read or a system error; invalidName for a bad name.
    static Result<std::vector<std::uint8_t>> read(const std::filesystem::path& file);

    // Reads only the top-level "schemaVersion" member (optional integer; null reads as absent), and
    // reads no further than that member: the body, its depth included, is the full read's business,
    // so a newer document is refused as newer however it is nested. unsupportedSchemaVersion(version)
    // above 9; a missing version and versions of 9 or less pass. notJSON for text that is not JSON
    // before the member (or anywhere, when there is none), notAnObject for another top level.
    static QMExpected<void, SchemaError> validateSupportedSchema(std::span<const std::uint8_t> bytes);
    static QMExpected<void, SchemaError> validateSupportedSchema(std::string_view bytes);

    // Checks a decoded document against every count and value limit, in a fixed order, stopping at
    // the first failure: unsupportedSchemaVersion above 9, a delivery settings check's error, else
    // invalidDocument. Versions below 1 are not refused here.
    static QMExpected<void, ValidationError> validate(const QMConfiguration& configuration);

    // Replaces the file atomically (temporary sibling 0600, write, fsync, rename, fsync of the
    // folder). documentTooLarge before anything when over the limit; invalidFile when the folder or
    // an existing target is not trusted or the atomic write fails; the old file then stays as it was.
    static Result<void> write(std::span<const std::uint8_t> bytes, const std::filesystem::path& file);
    static Result<void> write(std::string_view bytes, const std::filesystem::path& file);

    // Deletes one regular single-link configuration file; a missing file is no error.
    static QMExpected<void, RemoveError> remove(const std::filesystem::path& file);

    // The texts that parse as a UUID in the live set, in order, each destination at most once.
    static std::vector<std::string>
    retainedDestinationIDs(const std::vector<std::string>& destinationIDs,
                           const std::unordered_set<QMUUID>& liveDestinationIDs);
    static std::unordered_set<QMUUID>
    retainedDestinationIDSet(const std::vector<std::string>& destinationIDs,
                             const std::unordered_set<QMUUID>& liveDestinationIDs);

    // The base-name rule: not empty, not "." or "..", at most 200 UTF-8 bytes, no "/", no scalar of
    // general category Cc or Cf (and well-formed UTF-8).
    static bool isValidBaseName(std::string_view baseName);
};

#pragma once
// The error of configuration storage and of the configuration document's decoder: six cases, each
// with a fixed English description; three carry a number (a limit or a schema version).
// A plain value: copy it freely; any thread.

#include <cstdint>
#include <string>

class QMConfigurationStorageError {
public:
    enum class Case : std::uint8_t {
        documentTooLarge,
        unsupportedSchemaVersion,
        schemaVersionBelowReadableFloor,
        invalidName,
        invalidFile,
        invalidDocument,
    };

    // Holds invalidDocument; refusal results need a default value.
    QMConfigurationStorageError() : QMConfigurationStorageError(Case::invalidDocument, 0) {}

    // The payload states the limit, not the size found.
    static QMConfigurationStorageError documentTooLarge(std::int64_t limit) {
        return QMConfigurationStorageError(Case::documentTooLarge, limit);
    }
    static QMConfigurationStorageError unsupportedSchemaVersion(std::int64_t version) {
        return QMConfigurationStorageError(Case::unsupportedSchemaVersion, version);
    }
    static QMConfigurationStorageError schemaVersionBelowReadableFloor(std::int64_t version) {
        return QMConfigurationStorageError(Case::schemaVersionBelowReadableFloor, version);
    }
    static QMConfigurationStorageError invalidName() {
        return QMConfigurationStorageError(Case::invalidName, 0);
    }
    static QMConfigurationStorageError invalidFile() {
        return QMConfigurationStorageError(Case::invalidFile, 0);
    }
    static QMConfigurationStorageError invalidDocument() {
        return QMConfigurationStorageError(Case::invalidDocument, 0);
    }

    Case errorCase() const { return case_; }
    // The limit or version; 0 for the cases without a number.
    std::int64_t payload() const { return payload_; }

    // "Configuration schema 0 is not a version Mirelvast ever wrote." and the like.
    std::string description() const;

    friend bool operator==(const QMConfigurationStorageError&, const QMConfigurationStorageError&) = default;

private:
    QMConfigurationStorageError(Case errorCase, std::int64_t payload) : case_(errorCase), payload_(payload) {}
    Case case_;
    std::int64_t payload_;
};

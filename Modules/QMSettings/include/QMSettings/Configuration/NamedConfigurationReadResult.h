#pragma once
// QMNamedConfigurationReadResult: the outcome of reading one named configuration: the document with
// the folder decision for each destination (keyed by the destination's identifier text), or the
// first error met.
// Immutable once made: create it on the worker and read it on any thread without locks; share it
// by std::shared_ptr<const QMNamedConfigurationReadResult> when it must cross threads by reference.
#include <QMBase/QMExpected.h>
#include <QMSettings/Configuration/ConfigurationStoragePolicy.h>
#include <QMSettings/Configuration/QMConfiguration.h>
#include <QMSettings/Configuration/QMConfigurationDecodingError.h>
#include <QMSettings/Configuration/StartupAutosaveRestoreResult.h>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

using QMNamedConfigurationDestinationResolution = StartupAutosaveRestoreDestinationResolution;
using QMNamedConfigurationDestinationMap =
    std::unordered_map<std::string, QMNamedConfigurationDestinationResolution>;

class QMNamedConfigurationReadResult {
public:
    // The storage policy's errors (name, file, size, schema header, validation) or the decoder's.
    using Error = std::variant<QMConfigurationStoragePolicy::SchemaError,
                               QMConfigurationStoragePolicy::ValidationError, QMConfigurationDecodingError>;
    using Loaded = std::pair<QMConfiguration, QMNamedConfigurationDestinationMap>;
    using Value = QMExpected<Loaded, Error>;

    explicit QMNamedConfigurationReadResult(Value value) : value_(std::move(value)) {}

    const Value& value() const { return value_; }
    // The storage error behind a failure, wherever it came from; nothing on success or for a JSON,
    // decoding or delivery settings error.
    std::optional<QMConfigurationStorageError> storageError() const;

private:
    Value value_;
};

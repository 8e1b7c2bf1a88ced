#pragma once
// Why a configuration document could not be read: a JSON reading failure of the document or of one
// of its records (with the member's coding path from the document inward, such as
// "sources[2].metadata.fps"), a saved destination's own refusal, an error of a delivery settings
// storage check passed through unchanged, or a storage error (schema below the readable floor, a
// naming token that cannot be restored).
// A plain value; any thread.

#include <QMSettings/Configuration/QMConfigurationStorageError.h>
#include <QMSettings/Delivery/CloudDeliveryError.h>
#include <QMSettings/Delivery/NLEDeliveryProjectSettings.h>
#include <QMSettings/Destination/SavedDestinationDecodingError.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <string>
#include <variant>

struct QMConfigurationDecodingError {
    using Reason = std::variant<SavedRecordDecodingError, SavedDestinationDecodingError,
                                NLEDeliveryProjectSettings::ValidationError, CloudDeliveryError,
                                QMConfigurationStorageError>;
    Reason reason;

    // The storage error, when the reason is one.
    const QMConfigurationStorageError* storageError() const {
        return std::get_if<QMConfigurationStorageError>(&reason);
    }
    // A fixed English text for logs.
    std::string description() const;

    friend bool operator==(const QMConfigurationDecodingError&,
                           const QMConfigurationDecodingError&) = default;
};

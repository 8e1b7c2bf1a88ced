#pragma once
// Why a preset store operation failed: a preset error (the store's own refusals: presetNotFound,
// unsafeStorage, storageFailure, documentTooLarge, invalidDocument), an error of the document codec
// as it came (a preset rule or the JSON layer), or a file-system error of creating or listing the
// preset folder as it came. A plain value: any thread may make, copy and compare it.

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetFailure.h>
#include <string>
#include <system_error>
#include <variant>

class RecordingConfigurationPresetStoreError {
public:
    // Implicit, so an operation can return any of its causes as it stands. Defined out of line
    // (as are copying and destruction) to keep the variant's handling in one place.
    RecordingConfigurationPresetStoreError(RecordingConfigurationPresetError error);
    RecordingConfigurationPresetStoreError(const RecordingConfigurationPresetFailure& failure);
    RecordingConfigurationPresetStoreError(SavedRecordDecodingError error);
    RecordingConfigurationPresetStoreError(std::error_code error);
    RecordingConfigurationPresetStoreError(const RecordingConfigurationPresetStoreError& other);
    RecordingConfigurationPresetStoreError(RecordingConfigurationPresetStoreError&& other) noexcept;
    RecordingConfigurationPresetStoreError& operator=(const RecordingConfigurationPresetStoreError& other);
    RecordingConfigurationPresetStoreError&
    operator=(RecordingConfigurationPresetStoreError&& other) noexcept;
    ~RecordingConfigurationPresetStoreError();

    // None when the error is of another kind.
    const RecordingConfigurationPresetError* presetError() const {
        return std::get_if<RecordingConfigurationPresetError>(&value_);
    }
    const SavedRecordDecodingError* decodingError() const {
        return std::get_if<SavedRecordDecodingError>(&value_);
    }
    const std::error_code* fileSystemError() const { return std::get_if<std::error_code>(&value_); }

    // The preset error's description, the JSON layer's text or the system's text.
    std::string errorDescription() const;

    friend bool operator==(const RecordingConfigurationPresetStoreError&,
                           const RecordingConfigurationPresetStoreError&) = default;

private:
    using Value = std::variant<RecordingConfigurationPresetError, SavedRecordDecodingError, std::error_code>;

    Value value_;
};

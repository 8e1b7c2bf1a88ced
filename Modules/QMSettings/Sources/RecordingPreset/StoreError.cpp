#include <QMSettings/RecordingPreset/RecordingConfigurationPresetStoreError.h>

std::string RecordingConfigurationPresetStoreError::errorDescription() const {
    if (const auto* preset = presetError()) {
        return preset->errorDescription().value_or(std::string());
    }
    if (const auto* decoding = decodingError()) {
        return decoding->description();
    }
    if (const auto* fileSystem = fileSystemError()) {
        return fileSystem->message();
    }
    return {};
}

namespace {

using Value = std::variant<RecordingConfigurationPresetError, SavedRecordDecodingError, std::error_code>;

Value fromFailure(const RecordingConfigurationPresetFailure& failure) {
    if (const auto* decoding = failure.decodingError()) {
        return *decoding;
    }
    return *failure.presetError();
}

} // namespace

RecordingConfigurationPresetStoreError::RecordingConfigurationPresetStoreError(
    RecordingConfigurationPresetError error)
    : value_(std::move(error)) {}
RecordingConfigurationPresetStoreError::RecordingConfigurationPresetStoreError(
    const RecordingConfigurationPresetFailure& failure)
    : value_(fromFailure(failure)) {}
RecordingConfigurationPresetStoreError::RecordingConfigurationPresetStoreError(SavedRecordDecodingError error)
    : value_(std::move(error)) {}
RecordingConfigurationPresetStoreError::RecordingConfigurationPresetStoreError(std::error_code error)
    : value_(error) {}
RecordingConfigurationPresetStoreError::RecordingConfigurationPresetStoreError(
    const RecordingConfigurationPresetStoreError& other) = default;
RecordingConfigurationPresetStoreError::RecordingConfigurationPresetStoreError(
    RecordingConfigurationPresetStoreError&& other) noexcept = default;
RecordingConfigurationPresetStoreError& RecordingConfigurationPresetStoreError::operator=(
    const RecordingConfigurationPresetStoreError& other) = default;
RecordingConfigurationPresetStoreError& RecordingConfigurationPresetStoreError::operator=(
    RecordingConfigurationPresetStoreError&& other) noexcept = default;
RecordingConfigurationPresetStoreError::~RecordingConfigurationPresetStoreError() = default;

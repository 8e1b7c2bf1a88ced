#include <QMSettings/RecordingPreset/RecordingConfigurationPresetFailure.h>

RecordingConfigurationPresetFailure::RecordingConfigurationPresetFailure(
    RecordingConfigurationPresetError error)
    : value_(std::move(error)) {}
RecordingConfigurationPresetFailure::RecordingConfigurationPresetFailure(SavedRecordDecodingError error)
    : value_(std::move(error)) {}
RecordingConfigurationPresetFailure::RecordingConfigurationPresetFailure(
    const RecordingConfigurationPresetFailure&) = default;
RecordingConfigurationPresetFailure::RecordingConfigurationPresetFailure(
    RecordingConfigurationPresetFailure&&) noexcept = default;
RecordingConfigurationPresetFailure&
RecordingConfigurationPresetFailure::operator=(const RecordingConfigurationPresetFailure&) = default;
RecordingConfigurationPresetFailure&
RecordingConfigurationPresetFailure::operator=(RecordingConfigurationPresetFailure&&) noexcept = default;
RecordingConfigurationPresetFailure::~RecordingConfigurationPresetFailure() = default;

std::string RecordingConfigurationPresetFailure::errorDescription() const {
    if (const auto* error = presetError()) {
        return error->errorDescription().value_or("");
    }
    return std::get<SavedRecordDecodingError>(value_).description();
}

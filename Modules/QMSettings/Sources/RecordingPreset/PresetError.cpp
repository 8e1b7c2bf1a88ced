#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/Shared/TextGraphemeClusters.h>
#include <cctype>

RecordingConfigurationPresetError RecordingConfigurationPresetError::unsupportedSchema(std::int64_t version) {
    return {Kind::unsupportedSchema, version};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::documentTooLarge(std::int64_t bytes) {
    return {Kind::documentTooLarge, bytes};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::invalidDocument(std::string reason) {
    return {Kind::invalidDocument, std::move(reason)};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::presetNotFound(QMUUID id) {
    return {Kind::presetNotFound, id};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::unsafeStorage(std::string reason) {
    return {Kind::unsafeStorage, std::move(reason)};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::storageFailure(std::string reason) {
    return {Kind::storageFailure, std::move(reason)};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::invalidPreview() {
    return {Kind::invalidPreview, std::monostate{}};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::stalePreview() {
    return {Kind::stalePreview, std::monostate{}};
}

RecordingConfigurationPresetError RecordingConfigurationPresetError::recordingInProgress() {
    return {Kind::recordingInProgress, std::monostate{}};
}

std::optional<std::int64_t> RecordingConfigurationPresetError::number() const {
    if (const auto* value = std::get_if<std::int64_t>(&payload_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::string> RecordingConfigurationPresetError::reason() const {
    if (const auto* value = std::get_if<std::string>(&payload_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<QMUUID> RecordingConfigurationPresetError::presetID() const {
    if (const auto* value = std::get_if<QMUUID>(&payload_)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::string> RecordingConfigurationPresetError::errorDescription() const {
    switch (kind_) {
    case Kind::unsupportedSchema:
        return "Recording preset schema " + std::to_string(number().value_or(0)) +
               " is not supported by this version of Mirelvast.";
    case Kind::documentTooLarge:
        return "Recording preset is too large (" + std::to_string(number().value_or(0)) + " bytes).";
    case Kind::invalidDocument:
        return "Recording preset is invalid: " + reason().value_or("");
    case Kind::presetNotFound:
        return "Recording preset " + recording_preset_text::canonicalUUIDText(presetID().value_or(QMUUID{})) +
               " was not found.";
    case Kind::unsafeStorage:
        return "Recording preset storage is unsafe: " + reason().value_or("");
    case Kind::storageFailure:
        return "Recording preset storage failed: " + reason().value_or("");
    case Kind::invalidPreview:
        return std::string("Recording preset preview contains blocking issues.");
    case Kind::stalePreview:
        return std::string(
            "Sources or destinations changed after the preset preview. Preview it again before applying.");
    case Kind::recordingInProgress:
        break;
    }
    return std::string("Recording preset cannot be applied while recording or finalization is active.");
}

namespace recording_preset_text {

std::size_t characterCount(std::string_view text) {
    return text_grapheme_clusters::characters(text).size();
}

std::string canonicalUUIDText(const QMUUID& id) {
    std::string text = id.uuidString();
    for (char& character : text) {
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    }
    return text;
}

} // namespace recording_preset_text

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

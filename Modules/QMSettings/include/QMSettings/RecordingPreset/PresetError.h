#pragma once

// The one error of recording preset operations, and the text conventions every preset file and
// message shares. A plain value: any thread may make, copy and compare it.

#include <QMFoundationKit/QMUUID.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class RecordingConfigurationPresetError {
public:
    enum class Kind {
        unsupportedSchema,
        documentTooLarge,
        invalidDocument,
        presetNotFound,
        unsafeStorage,
        storageFailure,
        invalidPreview,
        stalePreview,
        recordingInProgress,
    };

    static RecordingConfigurationPresetError unsupportedSchema(std::int64_t version);
    static RecordingConfigurationPresetError documentTooLarge(std::int64_t bytes);
    static RecordingConfigurationPresetError invalidDocument(std::string reason);
    static RecordingConfigurationPresetError presetNotFound(QMUUID id);
    static RecordingConfigurationPresetError unsafeStorage(std::string reason);
    static RecordingConfigurationPresetError storageFailure(std::string reason);
    static RecordingConfigurationPresetError invalidPreview();
    static RecordingConfigurationPresetError stalePreview();
    static RecordingConfigurationPresetError recordingInProgress();

    Kind kind() const { return kind_; }
    // The schema version or byte size, for the two cases that carry a number.
    std::optional<std::int64_t> number() const;
    // The reason of invalidDocument, unsafeStorage and storageFailure.
    std::optional<std::string> reason() const;
    std::optional<QMUUID> presetID() const;

    // What the preset sheet shows; always present.
    std::optional<std::string> errorDescription() const;

    friend bool operator==(const RecordingConfigurationPresetError&,
                           const RecordingConfigurationPresetError&) = default;

private:
    using Payload = std::variant<std::monostate, std::int64_t, std::string, QMUUID>;
    RecordingConfigurationPresetError(Kind kind, Payload payload)
        : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    Payload payload_;
};

namespace recording_preset_text {

// Lengths in preset files count user-perceived characters (extended grapheme clusters).
std::size_t characterCount(std::string_view text);

// Upper-case hexadecimal in 8-4-4-4-12 groups.
std::string canonicalUUIDText(const QMUUID& id);

} // namespace recording_preset_text

#pragma once
// The errors of recording presets: the one preset error with the text conventions every preset
// file and message shares, the failure of reading or writing a preset document, and the error of
// the preset store. Plain values: any thread may make, copy and compare them.

#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

// The one error of recording preset operations, and the text conventions every preset file and
// message shares. A plain value: any thread may make, copy and compare it.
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

// Why reading or writing a recording preset failed: either a preset rule refused it, or the JSON
// layer could not read it. The JSON layer's error is kept as it came so callers can show its own
// description. A plain value: any thread may make, copy and compare it.
class RecordingConfigurationPresetFailure {
public:
    // Implicit, so a function failing with either error can return it as it stands.
    RecordingConfigurationPresetFailure(RecordingConfigurationPresetError error);
    RecordingConfigurationPresetFailure(SavedRecordDecodingError error);

    // Defined out of line: inlining the nested variants' destructors into every caller trips a
    // false maybe-uninitialized warning of GCC 12.
    RecordingConfigurationPresetFailure(const RecordingConfigurationPresetFailure&);
    RecordingConfigurationPresetFailure(RecordingConfigurationPresetFailure&&) noexcept;
    RecordingConfigurationPresetFailure& operator=(const RecordingConfigurationPresetFailure&);
    RecordingConfigurationPresetFailure& operator=(RecordingConfigurationPresetFailure&&) noexcept;
    ~RecordingConfigurationPresetFailure();

    // None when the failure is the other kind.
    const RecordingConfigurationPresetError* presetError() const {
        return std::get_if<RecordingConfigurationPresetError>(&value_);
    }
    const SavedRecordDecodingError* decodingError() const {
        return std::get_if<SavedRecordDecodingError>(&value_);
    }

    // The preset error's description, or the JSON layer's own text.
    std::string errorDescription() const;

    friend bool operator==(const RecordingConfigurationPresetFailure&,
                           const RecordingConfigurationPresetFailure&) = default;

private:
    std::variant<RecordingConfigurationPresetError, SavedRecordDecodingError> value_;
};

// Why a preset store operation failed: a preset error (the store's own refusals: presetNotFound,
// unsafeStorage, storageFailure, documentTooLarge, invalidDocument), an error of the document codec
// as it came (a preset rule or the JSON layer), or a file-system error of creating or listing the
// preset folder as it came. A plain value: any thread may make, copy and compare it.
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

#pragma once

// Why reading or writing a recording preset failed: either a preset rule refused it, or the JSON
// layer could not read it. The JSON layer's error is kept as it came so callers can show its own
// description. A plain value: any thread may make, copy and compare it.

#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <string>
#include <variant>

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

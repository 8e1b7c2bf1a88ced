#pragma once
// One finding of a recording preset preview that stands in the way of applying the preset. Issues
// carry no severity: a preview with any issue cannot be committed. The preset sheet shows an issue
// through its localisation key; `message` is the planner's own English explanation.
// A plain value: copy it freely; every member may be called from any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct RecordingConfigurationPresetIssue {
    class Code {
    public:
        // Raw values are the case names.
        enum Value : std::int32_t {
            recordingActive,
            sourceMissing,
            sourceAmbiguous,
            destinationMissing,
            destinationAmbiguous,
            unsupportedSourceSetting,
        };

        constexpr Code(Value value) : value_(value) {}

        // Exactly one of the six raw values (letter case included); none for any other text.
        static std::optional<Code> fromRawValue(std::string_view rawValue);
        static constexpr std::array<Code, 6> allCases() {
            return {recordingActive,    sourceMissing,        sourceAmbiguous,
                    destinationMissing, destinationAmbiguous, unsupportedSourceSetting};
        }

        constexpr Value value() const { return value_; }
        std::string_view rawValue() const;
        // The localisation key the preset sheet shows: "record.preset.issue." and the raw value,
        // except destinationMissing, which points the user to the recovery mapping.
        std::string localizationKey() const;

        friend constexpr bool operator==(Code, Code) = default;

    private:
        Value value_;
    };

    Code code;
    std::string message;
    // Set only on destination issues: the preset destination's display name and its identifier in
    // canonical upper-case UUID text.
    std::optional<std::string> subjectDisplayName{};
    std::optional<std::string> subjectIdentifier{};

    friend bool operator==(const RecordingConfigurationPresetIssue&,
                           const RecordingConfigurationPresetIssue&) = default;
};

template <> struct std::hash<RecordingConfigurationPresetIssue::Code> {
    std::size_t operator()(RecordingConfigurationPresetIssue::Code code) const noexcept {
        return std::hash<std::int32_t>{}(code.value());
    }
};

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetIssue.h>

std::optional<RecordingConfigurationPresetIssue::Code>
RecordingConfigurationPresetIssue::Code::fromRawValue(std::string_view rawValue) {
    for (const Code code : allCases()) {
        if (code.rawValue() == rawValue) {
            return code;
        }
    }
    return std::nullopt;
}

std::string_view RecordingConfigurationPresetIssue::Code::rawValue() const {
    switch (value_) {
    case recordingActive:
        return "recordingActive";
    case sourceMissing:
        return "sourceMissing";
    case sourceAmbiguous:
        return "sourceAmbiguous";
    case destinationMissing:
        return "destinationMissing";
    case destinationAmbiguous:
        return "destinationAmbiguous";
    case unsupportedSourceSetting:
        return "unsupportedSourceSetting";
    }
    return "recordingActive";
}

std::string RecordingConfigurationPresetIssue::Code::localizationKey() const {
    if (value_ == destinationMissing) {
        // A missing destination can be rebound through the recovery mapping; the text says so.
        return "record.preset.issue.destinationMissing_recovery";
    }
    return "record.preset.issue." + std::string(rawValue());
}

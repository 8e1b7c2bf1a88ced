#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPreview.h>

std::string RecordingConfigurationPresetIssue::Code::localizationKey() const {
    if (value() == destinationMissing) {
        // A missing destination can be rebound through the recovery mapping; the text says so.
        return "record.preset.issue.destinationMissing_recovery";
    }
    return "record.preset.issue." + std::string(rawValue());
}

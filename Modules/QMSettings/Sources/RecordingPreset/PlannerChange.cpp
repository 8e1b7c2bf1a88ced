#include <QMSettings/RecordingPreset/RecordingConfigurationPresetChange.h>

std::optional<RecordingConfigurationPresetChange::Scope>
RecordingConfigurationPresetChange::Scope::fromRawValue(std::string_view rawValue) {
    for (const Scope scope : allCases()) {
        if (scope.rawValue() == rawValue) {
            return scope;
        }
    }
    return std::nullopt;
}

std::string_view RecordingConfigurationPresetChange::Scope::rawValue() const {
    return value_ == destination ? "destination" : "source";
}

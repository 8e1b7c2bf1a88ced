#include <QMSettings/RecordingPreset/PresetAutomationBlockLandings.h>

HUDRecDisplayStyleLanding
HUDRecDisplayStyleLanding::landingForStoredValue(std::optional<std::string_view> storedValue) {
    const bool known = !storedValue || HUDRecDisplayStyle::fromRawValue(*storedValue).has_value();
    return {HUDRecDisplayStyle::text, !known};
}

HUDRecROIModeLanding
HUDRecROIModeLanding::landingForStoredValue(std::optional<std::string_view> storedValue) {
    if (!storedValue) {
        return {HUDRecROIMode::learned, false};
    }
    if (const auto mode = HUDRecROIMode::fromRawValue(*storedValue)) {
        return {*mode, false};
    }
    return {HUDRecROIMode::learned, true};
}

#include "Application/SettingsSwitchDefaults.h"

#include <QMFoundation/QMPreferences.h>
#include <QMSettings/Capture/UVCSourceExposurePolicy.h>
#include <QMSettings/Source/SourceBackendPersistence.h>

namespace UVCSourceExposurePolicy {

bool isEnabled() {
    return isEnabled(*QMPreferences::current());
}

bool isEnabled(const QMUserDefaults& defaults) {
    return qm_settings_detail::storedSwitch(defaults, defaultsKey, defaultValue);
}

void setEnabled(bool enabled) {
    setEnabled(enabled, *QMPreferences::current());
}

void setEnabled(bool enabled, QMUserDefaults& defaults) {
    defaults.setBool(enabled, defaultsKey);
}

TransitionOutcome transition(bool current, bool requested, bool recordingHardwareBusy) {
    if (current == requested) {
        return TransitionOutcome::unchanged;
    }
    if (recordingHardwareBusy) {
        return TransitionOutcome::refusedRecordingBusy;
    }
    return requested ? TransitionOutcome::enabled : TransitionOutcome::disabled;
}

SavedSourceLanding landing(const std::vector<std::string>& savedBackendTokens, bool enabled) {
    if (enabled) {
        return {};
    }
    std::int64_t count = 0;
    for (const std::string& token : savedBackendTokens) {
        if (sourceBackend(token) == SourceBackend(SourceBackend::uvc)) {
            ++count;
        }
    }
    return {count, count > 0};
}

} // namespace UVCSourceExposurePolicy

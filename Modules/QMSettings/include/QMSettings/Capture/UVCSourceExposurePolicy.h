#pragma once
// Whether USB (UVC) cameras are discovered and offered as sources. Off by default; it may not
// change while recording hardware is busy, and while it is off saved UVC sources in a restored
// configuration are withheld.
//
// Stateless: the switch lives in user defaults (QMPreferences::current() unless a store is given),
// which is safe for concurrent use. The rules are pure; any thread.

#include <QMFoundation/QMUserDefaults.h>
#include <QMSettings/Application/SettingsSwitchRuntime.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace UVCSourceExposurePolicy {

inline constexpr std::string_view defaultsKey = "qm.uvcSourcesEnabled";
inline constexpr bool defaultValue = false;

enum class TransitionOutcome { unchanged, enabled, disabled, refusedRecordingBusy };

struct SavedSourceLanding {
    // Saved sources not restored because UVC sources are off.
    std::int64_t withheldCount = 0;
    // True exactly when withheldCount is above 0.
    bool notifies = false;

    friend bool operator==(const SavedSourceLanding&, const SavedSourceLanding&) = default;
};

// Only a stored Boolean counts; anything else (missing, a string, the integer 1) reads as the default.
bool isEnabled();
bool isEnabled(const QMUserDefaults& defaults);
void setEnabled(bool enabled);
void setEnabled(bool enabled, QMUserDefaults& defaults);

TransitionOutcome transition(bool current, bool requested, bool recordingHardwareBusy);
// savedBackendTokens: the backend tokens of the saved sources waiting for their devices.
SavedSourceLanding landing(const std::vector<std::string>& savedBackendTokens, bool enabled);

} // namespace UVCSourceExposurePolicy

// The switch's runtime state; initially off, the switch's default.
struct UVCSourceExposureRuntimeTag;
using UVCSourceExposureRuntime = SettingsSwitchRuntime<UVCSourceExposureRuntimeTag, false>;

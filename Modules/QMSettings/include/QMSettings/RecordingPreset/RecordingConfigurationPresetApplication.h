#pragma once

// What applying a preset source's settings to one live input gave: the changed input and the
// demotions the landing rules reported, plus the demotion records the commit makes from them for
// the operator's notices. Plain values, never stored; any thread.

#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>
#include <QMSettings/Source/Source.h>
#include <cstdint>
#include <optional>
#include <string>

struct RecordingConfigurationPresetApplication {
    // A modified copy of the live input; the caller's input is never touched.
    Source source;
    bool customMaskAxisDemoted = false;
    std::optional<AutoRecordTriggerModeLanding::Reason> triggerDemotionReason{};
    // The HUD REC display style or region mode could not be used as stored.
    bool styleDemoted = false;

    friend bool operator==(const RecordingConfigurationPresetApplication&,
                           const RecordingConfigurationPresetApplication&) = default;
};

// A custom record-flag mask stored on the register axis was dropped for one live input.
struct RecordingConfigurationPresetCustomMaskDemotion {
    // The live input's run-time identifier and display name.
    std::int64_t sourceID = 0;
    std::string displayName{};
    // The live input's customMaskDemotionNoticeKey(): its device UID, else its device name.
    std::string noticeKey{};

    friend bool operator==(const RecordingConfigurationPresetCustomMaskDemotion&,
                           const RecordingConfigurationPresetCustomMaskDemotion&) = default;
};

// A HUD REC trigger mode (with its reason) or display style (without one) landed elsewhere.
struct RecordingConfigurationPresetHUDRecDemotion {
    std::int64_t sourceID = 0;
    std::string displayName{};
    std::optional<AutoRecordTriggerModeLanding::Reason> reason{};

    friend bool operator==(const RecordingConfigurationPresetHUDRecDemotion&,
                           const RecordingConfigurationPresetHUDRecDemotion&) = default;
};

#pragma once
// The recording automation a recording preset carries for one source, and where its stored HUD
// REC texts land on a live source. Plain values and pure functions; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>
#include <QMSettings/Recording/HUDRecSettingValues.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Source/Source.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where stored HUD REC display styles and region modes land on a live source. These belong with
// the HUD REC types; they live here until that module grows its own landings. Pure functions,
// callable on any thread.
struct HUDRecDisplayStyleLanding {
    HUDRecDisplayStyle style;
    bool demoted;

    // Every style draws as text today: known values land there quietly, unknown ones are demoted.
    static HUDRecDisplayStyleLanding landingForStoredValue(std::optional<std::string_view> storedValue);

    friend constexpr bool operator==(const HUDRecDisplayStyleLanding&,
                                     const HUDRecDisplayStyleLanding&) = default;
};

struct HUDRecROIModeLanding {
    HUDRecROIMode mode;
    bool demoted;

    static HUDRecROIModeLanding landingForStoredValue(std::optional<std::string_view> storedValue);

    friend constexpr bool operator==(const HUDRecROIModeLanding&, const HUDRecROIModeLanding&) = default;
};

// The recording automation a recording preset carries for one source. A plain value owned by its
// preset source entry; every operation is synchronous and may run on any thread. Enumerations are
// kept as their stored text and land on the live source's supported values when applied.
struct RecordingConfigurationPresetAutomation {
    static constexpr std::string_view rangeFailure = "source automation value is out of range or unsupported";
    static constexpr std::string_view enumFailure = "source automation enum is unsupported";

    std::int64_t preRecordSeconds = 0;
    bool isRecordFlagEnabled = true;
    std::string triggerMode = "recordFlag";
    std::string recordFlagPreset = "auto";
    std::uint32_t customRecordFlagMask = 0;
    std::string customRecordFlagMaskAxis = "dbb";
    std::optional<std::string> hudRecDisplayStyle{};
    std::optional<std::string> hudRecROIMode{};
    std::optional<double> hudRecROILeft{};
    std::optional<double> hudRecROIRight{};
    std::optional<double> hudRecROITop{};
    std::optional<double> hudRecROIBottom{};
    std::optional<std::string> hudRecROILockedSignature{};
    bool autoFillFromSDI = true;

    // What applying a block demoted, for the caller's notices.
    struct Application {
        Source source;
        std::optional<AutoRecordTriggerModeLanding::Reason> triggerModeDemotion;
        bool hudRecDisplayStyleDemoted = false;
        bool customRecordFlagMaskDemoted = false;
    };

    RecordingConfigurationPresetAutomation() = default;
    // Capture: reads the process-wide custom-mask axis; never fails.
    explicit RecordingConfigurationPresetAutomation(const Source& source);

    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // Lands the block on a copy of the live source; a refusal leaves the caller's source untouched.
    QMExpected<Application, RecordingConfigurationPresetError> apply(const Source& source) const;

    friend bool operator==(const RecordingConfigurationPresetAutomation&,
                           const RecordingConfigurationPresetAutomation&) = default;
};

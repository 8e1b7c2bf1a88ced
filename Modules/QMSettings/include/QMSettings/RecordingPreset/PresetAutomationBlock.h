#pragma once

// The recording automation a recording preset carries for one source. A plain value owned by its
// preset source entry; every operation is synchronous and may run on any thread. Enumerations are
// kept as their stored text and land on the live source's supported values when applied.

#include <QMBase/QMExpected.h>
#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/Shared/SettingsJSON.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Source/Source.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

    QMJSON toJSON() const;
    static QMExpected<RecordingConfigurationPresetAutomation, SavedRecordDecodingError>
    fromJSON(const QMJSON& value, const std::string& codingPath = "");

    friend bool operator==(const RecordingConfigurationPresetAutomation&,
                           const RecordingConfigurationPresetAutomation&) = default;
};

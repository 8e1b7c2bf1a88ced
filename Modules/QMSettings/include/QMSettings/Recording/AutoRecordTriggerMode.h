#pragma once
// What starts and stops a source's recording automatically: the camera's SDI record flag
// (recordFlag), rolling input timecode (hdmiTimecodeRun) or the REC text the camera draws on its
// monitor picture (hudRec). Stored by its raw value; a stored text is never trusted as it stands but
// landed onto a mode the source's backend offers, with the reason when it had to be folded down.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMMediaTypes/SourceBackend.h>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class AutoRecordTriggerModeLanding;

struct AutoRecordTriggerModeCases {
    // Declaration order is the order of allCases() and of every picker.
    enum Value : std::int32_t {
        recordFlag,
        hdmiTimecodeRun,
        hudRec,
    };
};

class AutoRecordTriggerMode : public QMRawValueEnum<AutoRecordTriggerMode, AutoRecordTriggerModeCases> {
public:
    // Implicit so that `AutoRecordTriggerMode mode = AutoRecordTriggerMode::hudRec;` reads naturally.
    using QMRawValueEnum::QMRawValueEnum;

    // bridgeMode: the code given to the engine bridge when the mode is pushed to a device.
    // labelKey and descriptionKey: localisation keys of the picker label and the explanation; the
    // view layer localises them.
    struct Row {
        Value value;
        std::string_view rawValue;
        std::int32_t bridgeMode;
        std::string_view labelKey;
        std::string_view descriptionKey;
    };
    static constexpr Row rawValues[] = {
        {recordFlag, "recordFlag", 0, "source.trigger.record_flag", "source.trigger.desc.record_flag"},
        {hdmiTimecodeRun, "hdmiTimecodeRun", 1, "source.trigger.hdmi_tc_run",
         "source.trigger.desc.hdmi_tc_run"},
        {hudRec, "hudRec", 2, "source.trigger.hud_rec", "source.trigger.desc.hud_rec"},
    };

    // The reading of a stored text. There are no legacy values, so this is fromRawValue.
    static std::optional<AutoRecordTriggerMode> migrating(std::string_view storedValue) {
        return fromRawValue(storedValue);
    }
    static bool acceptsStoredValue(std::string_view storedValue) {
        return fromRawValue(storedValue).has_value();
    }

    // A raw value lands on its mode; anything else, the empty text included, on recordFlag with the
    // reason unreadable.
    static AutoRecordTriggerModeLanding landingForStoredValue(std::string_view storedValue);
    // As above, then a mode the backend does not offer lands on recordFlag with the reason
    // notOpenedOnBackend (a stored hudRec on a UVC or NDI input).
    static AutoRecordTriggerModeLanding landingForStoredValue(std::string_view storedValue,
                                                              SourceBackend backend);

    // The modes the backend offers, in allCases() order: recordFlag and hdmiTimecodeRun always,
    // hudRec only where the backend supports the HUD record trigger (DeckLink, AJA).
    static std::vector<AutoRecordTriggerMode> availableModes(SourceBackend backend);

    std::string_view id() const { return rawValue(); }
    std::int32_t bridgeMode() const { return row().bridgeMode; }
    std::string_view displayLabelKey() const { return row().labelKey; }
    std::string_view descriptionKey() const { return row().descriptionKey; }
};
static_assert(AutoRecordTriggerMode::hasDistinctRows());

// The landing type is part of this type's interface; including it here lets callers use the
// landing functions with this header alone.
#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>

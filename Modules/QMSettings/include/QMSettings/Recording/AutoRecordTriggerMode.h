#pragma once
// What starts and stops a source's recording automatically: the camera's SDI record flag
// (recordFlag), rolling input timecode (hdmiTimecodeRun) or the REC text the camera draws on its
// monitor picture (hudRec). Stored by its raw value; a stored text is never trusted as it stands but
// landed onto a mode the source's backend offers, with the reason when it had to be folded down.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMMediaTypes/SourceBackend.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class AutoRecordTriggerModeLanding;

class AutoRecordTriggerMode {
public:
    // Declaration order is the order of allCases() and of every picker.
    enum Value : std::int32_t {
        recordFlag,
        hdmiTimecodeRun,
        hudRec,
    };

    // Implicit so that `AutoRecordTriggerMode mode = AutoRecordTriggerMode::hudRec;` reads naturally.
    constexpr AutoRecordTriggerMode(Value value) : value_(value) {}

    // The case whose raw value is exactly the text (letter case included); none otherwise.
    static std::optional<AutoRecordTriggerMode> fromRawValue(std::string_view rawValue);
    // The reading of a stored text. There are no legacy values, so this is fromRawValue.
    static std::optional<AutoRecordTriggerMode> migrating(std::string_view storedValue);
    static bool acceptsStoredValue(std::string_view storedValue);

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

    static constexpr std::array<AutoRecordTriggerMode, 3> allCases() {
        return {recordFlag, hdmiTimecodeRun, hudRec};
    }

    constexpr Value value() const { return value_; }
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // The code given to the engine bridge when the mode is pushed to a device: 0, 1, 2.
    std::int32_t bridgeMode() const;
    // Localisation keys of the picker label and the explanation; the view layer localises them.
    std::string_view displayLabelKey() const;
    std::string_view descriptionKey() const;

    friend constexpr bool operator==(AutoRecordTriggerMode, AutoRecordTriggerMode) = default;

private:
    Value value_;
};

template <> struct std::hash<AutoRecordTriggerMode> {
    std::size_t operator()(AutoRecordTriggerMode mode) const noexcept {
        return std::hash<std::int32_t>{}(mode.value());
    }
};

// The landing type is part of this type's interface; including it here lets callers use the
// landing functions with this header alone.
#include <QMSettings/Recording/AutoRecordTriggerModeLanding.h>

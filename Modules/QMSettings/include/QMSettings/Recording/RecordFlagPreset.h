#pragma once
// Which rails of the camera record flag are consulted when a source's trigger mode is recordFlag:
// the record bit of the timecode user bits, the camera status ANC packet (0x52/0x4D, 0x52/0x51) and
// the capture SDK's record-trigger flag (DeckLink only). Stored by its raw value; older stored
// texts still read through migrating(), and a custom mask saved on the retired DBB axis is demoted.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Recording/RecordFlagCustomMaskAxis.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

struct RecordFlagCustomMaskLanding;

class RecordFlagPreset {
public:
    // Declaration order is the order of allCases() and of every picker. The case that watches all
    // three rails is spelt auto_ because auto is a keyword; its raw value is "auto".
    enum Value : std::int32_t {
        auto_,
        timecodeFlag,
        cameraStatusPacket,
        customMask,
        diagnosticOnly,
    };

    constexpr RecordFlagPreset(Value value) : value_(value) {}

    // The case whose raw value is exactly the text; none otherwise.
    static std::optional<RecordFlagPreset> fromRawValue(std::string_view rawValue);
    // Current raw values and the legacy texts "autoBGF0", "sony", "sonyfx", "dji" (auto), "alexa"
    // (cameraStatusPacket) and "bmd" (timecodeFlag), compared exactly; none for anything else, in
    // which case the source keeps its current preset and mask.
    static std::optional<RecordFlagPreset> migrating(std::string_view storedValue);
    // True when migrating() gives a case; used when a stored preset document is validated.
    static bool acceptsStoredValue(std::string_view storedValue);

    // customMask on any axis but packedUserBits (the retired axis, or none) becomes diagnosticOnly;
    // every other preset, and customMask on packedUserBits, comes back unchanged.
    static RecordFlagPreset migratingCustomMaskAxis(RecordFlagPreset preset,
                                                    std::optional<RecordFlagCustomMaskAxis> storedAxis);
    // The preset and mask a source uses for a stored preset, mask and axis. A mask that is not on the
    // packed user-bit axis is cleared to 0 whatever the preset; only a customMask preset counts as
    // demoted.
    static RecordFlagCustomMaskLanding
    landingForStoredCustomMask(RecordFlagPreset preset, std::uint32_t mask,
                               std::optional<RecordFlagCustomMaskAxis> storedAxis);

    static constexpr std::array<RecordFlagPreset, 5> allCases() {
        return {auto_, timecodeFlag, cameraStatusPacket, customMask, diagnosticOnly};
    }

    constexpr Value value() const { return value_; }
    // "auto", "tcflag", "packet", "custom" or "diag".
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // Localisation keys; the view layer localises them.
    std::string_view displayLabelKey() const;
    std::string_view descriptionKey() const;
    std::string_view mechanismNoteKey() const;

    friend constexpr bool operator==(RecordFlagPreset, RecordFlagPreset) = default;

private:
    Value value_;
};

template <> struct std::hash<RecordFlagPreset> {
    std::size_t operator()(RecordFlagPreset preset) const noexcept {
        return std::hash<std::int32_t>{}(preset.value());
    }
};

// The landing type is part of this type's interface; including it here lets callers use the
// landing functions with this header alone.
#include <QMSettings/Recording/RecordFlagCustomMaskLanding.h>

#pragma once
// Which rails of the camera record flag a source consults, the bit space of a custom record-flag
// mask, and the landing of a stored preset with its mask. Stored by raw value; older stored texts
// still read through migrating(), and a custom mask saved on the retired DBB axis is demoted.
// Plain values: copy them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <cstdint>
#include <optional>
#include <string_view>

// The bit space a stored custom record-flag mask refers to. Masks on the older AJA DBB register
// axis are no longer honoured; every newly saved mask is on the packed timecode user-bit axis
// (binary groups 1 to 8 in 32 bits, group 1 in the lowest four bits, the standard record bit
// 0x00000008).
struct RecordFlagCustomMaskAxisCases {
    enum Value : std::int32_t {
        dbbRegister,
        packedUserBits,
    };
};

class RecordFlagCustomMaskAxis
    : public QMRawValueEnum<RecordFlagCustomMaskAxis, RecordFlagCustomMaskAxisCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{dbbRegister, "dbb"}, {packedUserBits, "userbits"}};

    // The axis every newly saved mask is written with.
    static constexpr RecordFlagCustomMaskAxis current() { return packedUserBits; }

    // The reading of a stored axis text: any text that is no raw value, the empty text included,
    // reads as dbbRegister, so a mask saved before the axis was recorded counts as a DBB mask.
    static RecordFlagCustomMaskAxis migrating(std::string_view storedValue);
};
static_assert(RecordFlagCustomMaskAxis::hasDistinctRows());

struct RecordFlagCustomMaskLanding;

// The rails consulted when a source's trigger mode is recordFlag: the record bit of the timecode
// user bits, the camera status ANC packet (0x52/0x4D, 0x52/0x51) and the capture SDK's
// record-trigger flag (DeckLink only).
struct RecordFlagPresetCases {
    // Declaration order is the order of allCases() and of every picker. The case that watches all
    // three rails is spelt auto_ because auto is a keyword; its raw value is "auto".
    enum Value : std::int32_t {
        auto_,
        timecodeFlag,
        cameraStatusPacket,
        customMask,
        diagnosticOnly,
    };
};

class RecordFlagPreset : public QMRawValueEnum<RecordFlagPreset, RecordFlagPresetCases> {
public:
    using QMRawValueEnum::QMRawValueEnum;
    static constexpr QMRawValueCase<Value> rawValues[] = {{auto_, "auto"},
                                                          {timecodeFlag, "tcflag"},
                                                          {cameraStatusPacket, "packet"},
                                                          {customMask, "custom"},
                                                          {diagnosticOnly, "diag"}};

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

    std::string_view id() const { return rawValue(); }
    // Localisation keys; the view layer localises them.
    std::string_view displayLabelKey() const;
    std::string_view descriptionKey() const;
    std::string_view mechanismNoteKey() const;
};
static_assert(RecordFlagPreset::hasDistinctRows());

// The result of landing a stored record-flag preset with its custom mask: the preset and mask the
// source will use, and whether a stored customMask preset had to be demoted. A demoted landing is
// warned once per door, document and source with demotionLogKey.
// Also the whole landing of a saved source's record-flag settings, from its three stored values.
struct RecordFlagCustomMaskLanding {
    // Activity-log warning of a demoted mask; its first "%@" is the source's name.
    static constexpr std::string_view demotionLogKey = "log.recflag.custom_mask_axis_migrated";

    RecordFlagPreset preset;
    std::uint32_t mask;
    bool demoted;

    constexpr RecordFlagCustomMaskLanding(RecordFlagPreset preset_, std::uint32_t mask_, bool demoted_)
        : preset(preset_), mask(mask_), demoted(demoted_) {}

    // The record-flag settings of a saved source (saved configuration, session autosave or
    // recording configuration preset), landed in order: the axis text, then the preset text, then
    // the mask. None when the preset text is neither a raw value nor a legacy value: the source
    // then keeps its current preset and mask unchanged.
    static std::optional<RecordFlagCustomMaskLanding> landingForStoredSettings(std::string_view storedPreset,
                                                                               std::uint32_t storedMask,
                                                                               std::string_view storedAxis);

    friend constexpr bool operator==(const RecordFlagCustomMaskLanding&,
                                     const RecordFlagCustomMaskLanding&) = default;
};

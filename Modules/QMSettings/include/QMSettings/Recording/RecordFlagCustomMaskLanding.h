#pragma once
// The result of landing a stored record-flag preset with its custom mask: the preset and mask the
// source will use, and whether a stored customMask preset had to be demoted. A demoted landing is
// warned once per door, document and source with demotionLogKey.
// Also the whole landing of a saved source's record-flag settings, from its three stored values.
// A plain value: copy it freely; every member may be called from any thread.

#include <QMSettings/Recording/RecordFlagPreset.h>
#include <cstdint>
#include <optional>
#include <string_view>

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

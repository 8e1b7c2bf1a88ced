#include <QMSettings/Recording/RecordFlagCustomMaskLanding.h>

std::optional<RecordFlagCustomMaskLanding>
RecordFlagCustomMaskLanding::landingForStoredSettings(std::string_view storedPreset, std::uint32_t storedMask,
                                                      std::string_view storedAxis) {
    const RecordFlagCustomMaskAxis axis = RecordFlagCustomMaskAxis::migrating(storedAxis);
    const std::optional<RecordFlagPreset> preset = RecordFlagPreset::migrating(storedPreset);
    if (!preset) {
        return std::nullopt;
    }
    return RecordFlagPreset::landingForStoredCustomMask(*preset, storedMask, axis);
}

#include <QMSettings/Recording/RecordFlagPreset.h>

namespace {

struct PresetKeysRow {
    std::string_view labelKey;
    std::string_view descriptionKey;
    std::string_view mechanismNoteKey;
};

// One row per case, in declaration order, so a case's value indexes its row.
constexpr PresetKeysRow kKeyRows[] = {
    {"source.recflag.auto", "source.recflag.desc.auto", "source.record_flag.note.auto"},
    {"source.recflag.tcflag", "source.recflag.desc.tcflag", "source.record_flag.note.tcflag"},
    {"source.recflag.packet", "source.recflag.desc.packet", "source.record_flag.note.packet"},
    {"source.recflag.custom", "source.recflag.desc.custom", "source.record_flag.note.custom"},
    {"source.recflag.diagnostic", "source.recflag.desc.diagnostic", "source.record_flag.note.diagnostic"},
};

static_assert(std::size(kKeyRows) == RecordFlagPreset::allCases().size());

const PresetKeysRow& keysOf(RecordFlagPreset preset) {
    return kKeyRows[preset.value()];
}

struct LegacyPresetRow {
    std::string_view storedValue;
    RecordFlagPreset::Value value;
};

// Texts older versions stored, before the presets were reduced to the rails they watch.
constexpr LegacyPresetRow kLegacyRows[] = {
    {"autoBGF0", RecordFlagPreset::auto_},
    {"sony", RecordFlagPreset::auto_},
    {"sonyfx", RecordFlagPreset::auto_},
    {"dji", RecordFlagPreset::auto_},
    {"alexa", RecordFlagPreset::cameraStatusPacket},
    {"bmd", RecordFlagPreset::timecodeFlag},
};

} // namespace

RecordFlagCustomMaskAxis RecordFlagCustomMaskAxis::migrating(std::string_view storedValue) {
    return fromRawValue(storedValue).value_or(dbbRegister);
}

std::optional<RecordFlagPreset> RecordFlagPreset::migrating(std::string_view storedValue) {
    if (const auto preset = fromRawValue(storedValue)) {
        return preset;
    }
    for (const LegacyPresetRow& row : kLegacyRows) {
        if (row.storedValue == storedValue) {
            return RecordFlagPreset(row.value);
        }
    }
    return std::nullopt;
}

bool RecordFlagPreset::acceptsStoredValue(std::string_view storedValue) {
    return migrating(storedValue).has_value();
}

RecordFlagPreset
RecordFlagPreset::migratingCustomMaskAxis(RecordFlagPreset preset,
                                          std::optional<RecordFlagCustomMaskAxis> storedAxis) {
    // A mask on the retired axis names bits the detector no longer reads, so following it would
    // trigger on the wrong signal; diagnostic only keeps the source observing without recording.
    if (preset == customMask && storedAxis != RecordFlagCustomMaskAxis::packedUserBits) {
        return diagnosticOnly;
    }
    return preset;
}

RecordFlagCustomMaskLanding
RecordFlagPreset::landingForStoredCustomMask(RecordFlagPreset preset, std::uint32_t mask,
                                             std::optional<RecordFlagCustomMaskAxis> storedAxis) {
    const RecordFlagPreset landed = migratingCustomMaskAxis(preset, storedAxis);
    if (storedAxis == RecordFlagCustomMaskAxis::packedUserBits) {
        return RecordFlagCustomMaskLanding(landed, mask, false);
    }
    return RecordFlagCustomMaskLanding(landed, 0, landed != preset);
}

std::string_view RecordFlagPreset::displayLabelKey() const {
    return keysOf(*this).labelKey;
}

std::string_view RecordFlagPreset::descriptionKey() const {
    return keysOf(*this).descriptionKey;
}

std::string_view RecordFlagPreset::mechanismNoteKey() const {
    return keysOf(*this).mechanismNoteKey;
}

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

#pragma once

// The clip metadata a recording preset carries for one source. A plain value owned by its preset
// source entry; every operation is synchronous and may run on any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/ShotReport/LensApertureKind.h>
#include <QMSettings/Source/SavedSourceCodingError.h>
#include <QMSettings/Take/ClipMetadata.h>
#include <QMSettings/Take/ClipMetadataFields.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RecordingConfigurationPresetMetadata {
    static constexpr std::size_t maximumTextCharacters = 1024;
    static constexpr std::size_t maximumNotesCharacters = 16384;
    static constexpr std::size_t maximumKeywords = 256;
    static constexpr std::size_t maximumKeywordCharacters = 512;
    static constexpr std::string_view rangeFailure =
        "metadata text or numeric value exceeds the supported range";
    static constexpr std::string_view cameraLabelLockFailure =
        "metadata camera-label lock contradicts its manual-edit bit";

    QM_CLIP_METADATA_FIELDS(QM_CLIP_FIELD_DECLARATION)
    // The kind of lensFStop.
    std::optional<LensApertureKind> lensApertureKind{};

    // Every field at its default; a block made from nothing carries reel number 0.
    RecordingConfigurationPresetMetadata() : reelNumber(0) {}
    // Capture: takes what the next takes are labelled with; never fails.
    explicit RecordingConfigurationPresetMetadata(const ClipMetadata& metadata);

    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // Writes the block onto live clip metadata; what capture does not take stays as it is.
    void apply(ClipMetadata& metadata) const;

    friend bool operator==(const RecordingConfigurationPresetMetadata&,
                           const RecordingConfigurationPresetMetadata&) = default;
};

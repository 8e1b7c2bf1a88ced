#pragma once

// The clip metadata a recording preset carries for one source. A plain value owned by its preset
// source entry; every operation is synchronous and may run on any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/ClipMetadata.h>
#include <QMSettings/LensApertureKind.h>
#include <QMSettings/PresetError.h>
#include <QMSettings/SavedSourceCodingError.h>
#include <QMSettings/SettingsJSON.h>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

    std::string scene{};
    std::string shot{};
    std::string reel{};
    std::string clipName{};
    std::int64_t reelNumber = 0;
    std::string cameraLabel{};
    bool cameraLabelLocked = false;
    bool userEditedCameraLabel = false;
    std::string cameraMake{};
    std::string cameraModel{};
    std::string director{};
    std::string cinematographer{};
    std::string production{};
    std::string notes{};
    std::vector<std::string> keywords{};
    bool isTestClip = false;
    std::optional<std::int64_t> iso{};
    std::optional<std::int64_t> colorTempK{};
    std::optional<std::int64_t> tint{};
    std::optional<double> shutterAngle{};
    std::optional<double> lensFocalMM{};
    std::optional<double> lensFStop{};
    std::optional<LensApertureKind> lensApertureKind{};
    std::optional<double> fps{};
    bool userEditedClipName = false;
    bool userEditedReel = false;
    bool userEditedScene = false;
    bool userEditedTake = false;
    bool userEditedFPS = false;
    bool userEditedISO = false;
    bool userEditedColorTempK = false;
    bool userEditedTint = false;
    bool userEditedShutterAngle = false;
    bool userEditedLensFocalMM = false;
    bool userEditedLensFStop = false;

    RecordingConfigurationPresetMetadata() = default;
    // Capture: takes what the next takes are labelled with; never fails.
    explicit RecordingConfigurationPresetMetadata(const ClipMetadata& metadata);

    QMExpected<void, RecordingConfigurationPresetError> validate() const;

    // Writes the block onto live clip metadata; what capture does not take stays as it is.
    void apply(ClipMetadata& metadata) const;

    QMJSON toJSON() const;
    static QMExpected<RecordingConfigurationPresetMetadata, SavedRecordDecodingError>
    fromJSON(const QMJSON& value, const std::string& codingPath = "");

    friend bool operator==(const RecordingConfigurationPresetMetadata&,
                           const RecordingConfigurationPresetMetadata&) = default;
};

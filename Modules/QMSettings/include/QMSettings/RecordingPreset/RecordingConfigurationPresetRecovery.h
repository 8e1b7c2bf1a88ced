#pragma once
// Recovery of a stored preset whose destinations are gone from the live configuration: a copy of
// the preset (new identifier, new name, new creation time) in which every missing destination is
// explicitly bound by the operator to one live destination, keeping the stored recording settings
// of each entry. The stored preset is never changed. The copy is previewed like any preset and may
// then be saved as a new preset (never replacing a file), applied, or both; the view model drives
// those steps and re-derives the copy before each to detect a stale preview.
//
// makeCopy is a pure function of its arguments: any thread. RecordingConfigurationPresetRecoveryPreview
// is a plain, read-only value.

#include <QMBase/QMExpected.h>
#include <QMFoundationKit/QMDate.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Destination/Destination.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPreview.h>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

struct RecordingConfigurationPresetRecovery {
    // Stored destination identifier (missing from the live configuration) → identifier of the live
    // destination chosen to take its place.
    using Bindings = std::map<QMUUID, QMUUID>;

    static constexpr std::string_view sameIdentifierFailure = "a recovered preset must have a new identifier";
    static constexpr std::string_view duplicatedLiveFailure =
        "a saved destination identifier is duplicated in the live graph";
    static constexpr std::string_view nothingMissingFailure =
        "this preset has no missing destinations to recover";
    static constexpr std::string_view bindingSetFailure =
        "every missing destination must be explicitly rebound exactly once";
    static constexpr std::string_view sharedTargetFailure =
        "two missing destinations cannot use the same live destination";
    static constexpr std::string_view retainedCollisionFailure =
        "a rebound destination collides with a retained destination";
    static constexpr std::string_view targetGoneFailure = "a selected current destination no longer exists";
    static constexpr std::string_view targetAmbiguousFailure =
        "a selected current destination identifier is ambiguous";

    RecordingConfigurationPresetRecovery() = delete;

    // The copy, or invalidDocument with the first rule that fails (the document's own validation
    // errors pass through). Live destinations are grouped by identifier, which need not be unique.
    static QMExpected<RecordingConfigurationPresetDocument, RecordingConfigurationPresetError>
    makeCopy(const RecordingConfigurationPresetDocument& stored, std::string_view newName,
             const Bindings& explicitDestinationBindings, const std::vector<Destination>& liveDestinations,
             const QMUUID& newID, QMDate createdAt);
};

// A validated recovery carried from the preview step to the save and apply steps: the stored preset
// as loaded, the bindings the operator chose and the planner's preview of the copy (whose document
// is the copy).
class RecordingConfigurationPresetRecoveryPreview {
public:
    RecordingConfigurationPresetRecoveryPreview(
        RecordingConfigurationPresetDocument original,
        RecordingConfigurationPresetRecovery::Bindings explicitDestinationBindings,
        RecordingConfigurationPresetPreview preview)
        : original_(std::move(original)),
          explicitDestinationBindings_(std::move(explicitDestinationBindings)), preview_(std::move(preview)) {
    }

    const RecordingConfigurationPresetDocument& original() const { return original_; }
    const RecordingConfigurationPresetRecovery::Bindings& explicitDestinationBindings() const {
        return explicitDestinationBindings_;
    }
    const RecordingConfigurationPresetPreview& preview() const { return preview_; }

    friend bool operator==(const RecordingConfigurationPresetRecoveryPreview&,
                           const RecordingConfigurationPresetRecoveryPreview&) = default;

private:
    RecordingConfigurationPresetDocument original_;
    RecordingConfigurationPresetRecovery::Bindings explicitDestinationBindings_;
    RecordingConfigurationPresetPreview preview_;
};

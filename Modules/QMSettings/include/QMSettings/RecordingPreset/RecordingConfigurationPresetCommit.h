#pragma once
// What applying a previewed recording preset gives: the complete new source and destination lists
// for the caller to install (destinations first, then sources), the identifiers of the entries that
// changed, and the demotion notices to post (custom mask, then trigger, then style).
// A plain value made by RecordingConfigurationPresetPlanner::prepareCommit; it applies nothing by
// itself. Copy it freely; any thread may read it.

#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/Destination/Destination.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>
#include <QMSettings/Source/Source.h>
#include <cstdint>
#include <vector>

struct RecordingConfigurationPresetCommit {
    // The whole live list passed in, same order and count, changed entries replaced.
    std::vector<Source> sources{};
    std::vector<Destination> destinations{};
    // Run-time identifiers of the replaced sources and identifiers of the replaced destinations, in
    // document order.
    std::vector<std::int64_t> changedSourceIDs{};
    std::vector<QMUUID> changedDestinationIDs{};
    // One notice per demotion, naming the live source as it was before the replacement.
    std::vector<RecordingConfigurationPresetCustomMaskDemotion> customMaskAxisDemotions{};
    std::vector<RecordingConfigurationPresetHUDRecDemotion> hudRecTriggerDemotions{};
    // Each without a reason.
    std::vector<RecordingConfigurationPresetHUDRecDemotion> hudRecStyleDemotions{};

    friend bool operator==(const RecordingConfigurationPresetCommit&,
                           const RecordingConfigurationPresetCommit&) = default;
};

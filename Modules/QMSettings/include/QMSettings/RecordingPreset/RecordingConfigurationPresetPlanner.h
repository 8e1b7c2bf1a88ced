#pragma once
// Plans the application of a recording preset to the live sources and destinations, and turns a
// clean plan into the lists to install. Nothing is ever matched by name: a preset source binds to a
// live source by its stable hardware UID, or, without one, by its exact run-time identifier
// confirmed by device UID and device name; a preset destination binds by its identifier alone.
// Whatever cannot be bound that way becomes an issue, and any issue blocks the commit.
//
// Pure functions over value snapshots the caller passes in: no state, no locks, any thread. The
// view model calls them on its main thread and installs a commit before anything else can change
// its lists.

#include <QMBase/QMExpected.h>
#include <QMSettings/Destination/Destination.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetCommit.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPreview.h>
#include <QMSettings/Source/Source.h>
#include <string_view>
#include <vector>

struct RecordingConfigurationPresetPlanner {
    RecordingConfigurationPresetPlanner() = delete;

    static constexpr std::string_view recordingActiveMessage =
        "Recording or finalization is active. Stop and preview this preset again.";

    // Validates the document (its refusal is the only failure), then binds every preset entry,
    // lists the issues, the live baseline and the changes. Changes nothing. A busy recorder adds
    // recordingActive but the rest of the preview is made the same way.
    static QMExpected<RecordingConfigurationPresetPreview, RecordingConfigurationPresetError>
    preview(const RecordingConfigurationPresetDocument& document, const std::vector<Source>& liveSources,
            const std::vector<Destination>& liveDestinations, bool recordingBusy);

    // Refuses while busy (recordingInProgress) and for a preview with issues (invalidPreview); then
    // previews the document again and refuses with stalePreview when any binding or the baseline
    // moved. Otherwise applies the destinations, then the sources, to copies of the live lists.
    // The caller's lists are never touched; a refusal leaves no partial result.
    static QMExpected<RecordingConfigurationPresetCommit, RecordingConfigurationPresetError>
    prepareCommit(const RecordingConfigurationPresetPreview& preview, const std::vector<Source>& liveSources,
                  const std::vector<Destination>& liveDestinations, bool recordingBusy);
};

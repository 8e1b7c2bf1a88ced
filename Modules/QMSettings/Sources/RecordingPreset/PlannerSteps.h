#pragma once
// The planner's steps, in the order a preview runs them: resolving each preset source to a live
// source, pinning the live baseline, and listing the changes. Internal to the planner and its
// commit step (and their tests). Pure functions; any thread.

#include <QMBase/QMExpected.h>
#include <QMSettings/Destination/Destination.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPreview.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetSource.h>
#include <QMSettings/Source/Source.h>
#include <cstdint>
#include <string>
#include <vector>

namespace recording_preset_planner {

// 16 lower-case hexadecimal digits of the identifier's unsigned 64-bit pattern.
std::string runtimeIDText(std::int64_t runtimeID);

// The run-time identifier of the one live source the preset identity stands for, or the issue that
// says why there is none. Every message names the source by the preset's display name.
QMExpected<std::int64_t, RecordingConfigurationPresetIssue>
resolve(const RecordingConfigurationPresetSourceIdentity& identity, const std::vector<Source>& liveSources);

LiveBaseline makeBaseline(const std::vector<Source>& liveSources,
                          const std::vector<Destination>& liveDestinations,
                          const std::vector<SourceBinding>& sourceBindings,
                          const std::vector<DestinationBinding>& destinationBindings);

std::vector<RecordingConfigurationPresetChange>
makeChanges(const RecordingConfigurationPresetDocument& document, const std::vector<Source>& liveSources,
            const std::vector<Destination>& liveDestinations,
            const std::vector<SourceBinding>& sourceBindings,
            const std::vector<DestinationBinding>& destinationBindings);

// The first live entry with the identifier, or none.
const Source* firstLiveSource(const std::vector<Source>& liveSources, std::int64_t runtimeID);
const Destination* firstLiveDestination(const std::vector<Destination>& liveDestinations, const QMUUID& id);

} // namespace recording_preset_planner

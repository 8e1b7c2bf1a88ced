#include "PlannerSteps.h"

#include <QMSettings/RecordingPreset/PresetError.h>

namespace recording_preset_planner {

std::vector<RecordingConfigurationPresetChange>
makeChanges(const RecordingConfigurationPresetDocument& document, const std::vector<Source>& liveSources,
            const std::vector<Destination>& liveDestinations,
            const std::vector<SourceBinding>& sourceBindings,
            const std::vector<DestinationBinding>& destinationBindings) {
    std::vector<RecordingConfigurationPresetChange> changes;

    for (const SourceBinding& binding : sourceBindings) {
        const Source* live = firstLiveSource(liveSources, binding.liveID);
        if (live == nullptr || binding.documentIndex >= document.sources().size()) {
            continue;
        }
        const RecordingConfigurationPresetSource& entry = document.sources()[binding.documentIndex];
        const int groups = entry.settings.changedSettingGroups(*live);
        if (groups == 0) {
            continue;
        }
        changes.push_back(RecordingConfigurationPresetChange{
            .scope = RecordingConfigurationPresetChange::Scope::source,
            .identifier = runtimeIDText(binding.liveID),
            .displayName = entry.identity.displayName,
            .changedGroups = groups,
        });
    }

    for (const DestinationBinding& binding : destinationBindings) {
        const Destination* live = firstLiveDestination(liveDestinations, binding.liveID);
        if (live == nullptr || binding.documentIndex >= document.destinations().size()) {
            continue;
        }
        const RecordingConfigurationPresetDestination& entry = document.destinations()[binding.documentIndex];
        if (!entry.settings.changesRecordingSettings(*live)) {
            continue;
        }
        changes.push_back(RecordingConfigurationPresetChange{
            .scope = RecordingConfigurationPresetChange::Scope::destination,
            .identifier = recording_preset_text::canonicalUUIDText(live->id),
            .displayName = entry.displayName,
            .changedGroups = 1,
        });
    }
    return changes;
}

} // namespace recording_preset_planner

#include "PlannerSteps.h"

#include <QMDeviceKit/StableHardwareIdentity.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <algorithm>
#include <string>
#include <utility>

namespace recording_preset_planner {

LiveBaseline makeBaseline(const std::vector<Source>& liveSources,
                          const std::vector<Destination>& liveDestinations,
                          const std::vector<SourceBinding>& sourceBindings,
                          const std::vector<DestinationBinding>& destinationBindings) {
    LiveBaseline baseline;

    // Every live source, bound or not: a source appearing, leaving or changing its device makes a
    // preview stale even when the preset does not mention it.
    baseline.sourceTopology.reserve(liveSources.size());
    for (const Source& live : liveSources) {
        baseline.sourceTopology.push_back(LiveSourceTopology{
            .runtimeID = live.id,
            .deviceUID = StableHardwareIdentity::normalizedUID(live.deviceUID).value_or(std::string{}),
            .deviceName = live.deviceName,
        });
    }
    std::stable_sort(baseline.sourceTopology.begin(), baseline.sourceTopology.end(),
                     [](const LiveSourceTopology& lhs, const LiveSourceTopology& rhs) {
                         return static_cast<std::uint64_t>(lhs.runtimeID) <
                                static_cast<std::uint64_t>(rhs.runtimeID);
                     });

    std::vector<std::pair<std::string, QMUUID>> destinationsByText;
    destinationsByText.reserve(liveDestinations.size());
    for (const Destination& live : liveDestinations) {
        destinationsByText.emplace_back(recording_preset_text::canonicalUUIDText(live.id), live.id);
    }
    std::stable_sort(destinationsByText.begin(), destinationsByText.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs.first < rhs.first; });
    baseline.destinationTopology.reserve(destinationsByText.size());
    for (const auto& entry : destinationsByText) {
        baseline.destinationTopology.push_back(entry.second);
    }

    for (const SourceBinding& binding : sourceBindings) {
        if (const Source* live = firstLiveSource(liveSources, binding.liveID)) {
            baseline.sourceSettings.push_back(LiveSourceBaseline{
                .runtimeID = binding.liveID, .settings = RecordingConfigurationPresetSourceSettings(*live)});
        }
    }
    for (const DestinationBinding& binding : destinationBindings) {
        if (const Destination* live = firstLiveDestination(liveDestinations, binding.liveID)) {
            baseline.destinationSettings.push_back(LiveDestinationBaseline{
                .id = binding.liveID, .settings = RecordingConfigurationPresetDestinationSettings(*live)});
        }
    }
    return baseline;
}

} // namespace recording_preset_planner

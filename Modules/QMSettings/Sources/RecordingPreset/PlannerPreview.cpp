#include "PlannerSteps.h"

#include <QMMediaTypes/SourceBackend.h>
#include <QMSettings/RecordingPreset/PresetError.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPlanner.h>
#include <cstddef>
#include <utility>

namespace {

using recording_preset_planner::DestinationBinding;
using recording_preset_planner::SourceBinding;
using Code = RecordingConfigurationPresetIssue::Code;

} // namespace

QMExpected<RecordingConfigurationPresetPreview, RecordingConfigurationPresetError>
RecordingConfigurationPresetPlanner::preview(const RecordingConfigurationPresetDocument& document,
                                             const std::vector<Source>& liveSources,
                                             const std::vector<Destination>& liveDestinations,
                                             bool recordingBusy) {
    if (const QMExpected<void, RecordingConfigurationPresetError> valid = document.validate(); !valid) {
        return QMUnexpected(valid.error());
    }

    std::vector<RecordingConfigurationPresetIssue> issues;
    if (recordingBusy) {
        // Everything below still runs: a busy preview shows what would change, it only cannot commit.
        issues.push_back({.code = Code::recordingActive, .message = std::string(recordingActiveMessage)});
    }

    std::vector<SourceBinding> sourceBindings;
    const std::vector<RecordingConfigurationPresetSource>& presetSources = document.sources();
    for (std::size_t index = 0; index < presetSources.size(); ++index) {
        const RecordingConfigurationPresetSource& entry = presetSources[index];
        QMExpected<std::int64_t, RecordingConfigurationPresetIssue> resolved =
            recording_preset_planner::resolve(entry.identity, liveSources);
        if (!resolved) {
            issues.push_back(resolved.error());
            continue;
        }
        sourceBindings.push_back(SourceBinding{.documentIndex = index, .liveID = *resolved});
        // The AJA capture path has no pre-record buffer; the binding stays so the rest is still shown.
        if (entry.settings.automation.preRecordSeconds >= 1) {
            const Source* live = recording_preset_planner::firstLiveSource(liveSources, *resolved);
            if (live != nullptr && live->backend == SourceBackend::aja) {
                issues.push_back({.code = Code::unsupportedSourceSetting,
                                  .message = entry.identity.displayName +
                                             ": pre-record is not supported by the AJA capture backend."});
            }
        }
    }

    std::vector<DestinationBinding> destinationBindings;
    const std::vector<RecordingConfigurationPresetDestination>& presetDestinations = document.destinations();
    for (std::size_t index = 0; index < presetDestinations.size(); ++index) {
        const RecordingConfigurationPresetDestination& entry = presetDestinations[index];
        std::size_t count = 0;
        for (const Destination& live : liveDestinations) {
            count += live.id == entry.destinationID ? 1 : 0;
        }
        if (count == 1) {
            destinationBindings.push_back(
                DestinationBinding{.documentIndex = index, .liveID = entry.destinationID});
            continue;
        }
        // Only the identifier binds: a live destination with the same name or folder is never used.
        issues.push_back({
            .code = count == 0 ? Code::destinationMissing : Code::destinationAmbiguous,
            .message = "Destination " + entry.displayName +
                       (count == 0 ? " is missing. No name-based substitute will be used."
                                   : " has a duplicate identifier."),
            .subjectDisplayName = entry.displayName,
            .subjectIdentifier = recording_preset_text::canonicalUUIDText(entry.destinationID),
        });
    }

    recording_preset_planner::LiveBaseline baseline = recording_preset_planner::makeBaseline(
        liveSources, liveDestinations, sourceBindings, destinationBindings);
    std::vector<RecordingConfigurationPresetChange> changes = recording_preset_planner::makeChanges(
        document, liveSources, liveDestinations, sourceBindings, destinationBindings);
    return RecordingConfigurationPresetPreview(document, std::move(issues), std::move(changes),
                                               std::move(sourceBindings), std::move(destinationBindings),
                                               std::move(baseline));
}

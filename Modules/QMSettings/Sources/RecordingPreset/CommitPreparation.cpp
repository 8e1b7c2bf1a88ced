#include "PlannerSteps.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPlanner.h>
#include <algorithm>
#include <utility>

namespace {

template <class Entry, class Key>
typename std::vector<Entry>::iterator firstWithID(std::vector<Entry>& list, const Key& id) {
    return std::find_if(list.begin(), list.end(), [&id](const Entry& entry) { return entry.id == id; });
}

} // namespace

QMExpected<RecordingConfigurationPresetCommit, RecordingConfigurationPresetError>
RecordingConfigurationPresetPlanner::prepareCommit(const RecordingConfigurationPresetPreview& preview,
                                                   const std::vector<Source>& liveSources,
                                                   const std::vector<Destination>& liveDestinations,
                                                   bool recordingBusy) {
    using Error = RecordingConfigurationPresetError;

    if (recordingBusy) {
        return QMUnexpected(Error::recordingInProgress());
    }
    if (!preview.canCommit()) {
        return QMUnexpected(Error::invalidPreview());
    }

    // What is committed must be exactly what the user saw: preview again and refuse when anything
    // the first preview relied on has moved. The change lists follow from the rest.
    QMExpected<RecordingConfigurationPresetPreview, Error> fresh =
        RecordingConfigurationPresetPlanner::preview(preview.document_, liveSources, liveDestinations, false);
    if (!fresh) {
        return QMUnexpected(fresh.error());
    }
    if (!fresh->issues_.empty() || fresh->baseline_ != preview.baseline_ ||
        fresh->sourceBindings_ != preview.sourceBindings_ ||
        fresh->destinationBindings_ != preview.destinationBindings_) {
        return QMUnexpected(Error::stalePreview());
    }

    const RecordingConfigurationPresetDocument& document = preview.document_;
    RecordingConfigurationPresetCommit commit{.sources = liveSources, .destinations = liveDestinations};

    // Destinations before sources, as the caller installs them.
    for (const recording_preset_planner::DestinationBinding& binding : preview.destinationBindings_) {
        const auto live = firstWithID(commit.destinations, binding.liveID);
        if (live == commit.destinations.end() || binding.documentIndex >= document.destinations().size()) {
            return QMUnexpected(Error::stalePreview());
        }
        QMExpected<Destination, Error> applied =
            document.destinations()[binding.documentIndex].settings.applying(*live);
        if (!applied) {
            return QMUnexpected(applied.error());
        }
        if (*applied != *live) {
            *live = std::move(applied).value();
            commit.changedDestinationIDs.push_back(binding.liveID);
        }
    }

    for (const recording_preset_planner::SourceBinding& binding : preview.sourceBindings_) {
        const auto live = firstWithID(commit.sources, binding.liveID);
        if (live == commit.sources.end() || binding.documentIndex >= document.sources().size()) {
            return QMUnexpected(Error::stalePreview());
        }
        QMExpected<RecordingConfigurationPresetApplication, Error> applied =
            document.sources()[binding.documentIndex].settings.applyingReportingCustomMaskDemotion(*live);
        if (!applied) {
            return QMUnexpected(applied.error());
        }
        // Demotions are reported whether or not the source changes, naming it as it was.
        if (applied->customMaskAxisDemoted) {
            commit.customMaskAxisDemotions.push_back({.sourceID = binding.liveID,
                                                      .displayName = live->displayName,
                                                      .noticeKey = live->customMaskDemotionNoticeKey()});
        }
        if (applied->triggerDemotionReason) {
            commit.hudRecTriggerDemotions.push_back({.sourceID = binding.liveID,
                                                     .displayName = live->displayName,
                                                     .reason = applied->triggerDemotionReason});
        }
        if (applied->styleDemoted) {
            commit.hudRecStyleDemotions.push_back(
                {.sourceID = binding.liveID, .displayName = live->displayName});
        }
        if (applied->source != *live) {
            *live = std::move(applied->source);
            commit.changedSourceIDs.push_back(binding.liveID);
        }
    }
    return commit;
}

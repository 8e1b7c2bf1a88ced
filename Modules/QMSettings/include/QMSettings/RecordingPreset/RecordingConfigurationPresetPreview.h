#pragma once
// What applying a recording preset to the live sources and destinations would do, as the planner
// saw it at one moment: the document, every issue that blocks the commit and every live entry that
// would change. Made only by RecordingConfigurationPresetPlanner::preview; to everyone else it is a
// token handed back unchanged to RecordingConfigurationPresetPlanner::prepareCommit, which alone
// reads the bindings and the live baseline it carries.
//
// A plain value: copies are independent and any thread may read one. It refers to nothing live;
// it goes stale when the live lists change, which the commit detects.

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetChange.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetIssue.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPlannerBindings.h>
#include <utility>
#include <vector>

struct RecordingConfigurationPresetPlanner;
struct RecordingConfigurationPresetPreviewTestPeer;

class RecordingConfigurationPresetPreview {
public:
    // The document exactly as it was previewed.
    const RecordingConfigurationPresetDocument& document() const { return document_; }
    // recordingActive first when present, then source issues, then destination issues, each in
    // document order.
    const std::vector<RecordingConfigurationPresetIssue>& issues() const { return issues_; }
    // Source changes, then destination changes, each in document order.
    const std::vector<RecordingConfigurationPresetChange>& changes() const { return changes_; }
    // Nothing stands in the way: there are no issues.
    bool canCommit() const { return issues_.empty(); }

    friend bool operator==(const RecordingConfigurationPresetPreview&,
                           const RecordingConfigurationPresetPreview&) = default;

private:
    friend struct RecordingConfigurationPresetPlanner;
    // Lets the planner's tests look at the bindings; defined only there.
    friend struct RecordingConfigurationPresetPreviewTestPeer;

    RecordingConfigurationPresetPreview(
        RecordingConfigurationPresetDocument document, std::vector<RecordingConfigurationPresetIssue> issues,
        std::vector<RecordingConfigurationPresetChange> changes,
        std::vector<recording_preset_planner::SourceBinding> sourceBindings,
        std::vector<recording_preset_planner::DestinationBinding> destinationBindings,
        recording_preset_planner::LiveBaseline baseline)
        : document_(std::move(document)), issues_(std::move(issues)), changes_(std::move(changes)),
          sourceBindings_(std::move(sourceBindings)), destinationBindings_(std::move(destinationBindings)),
          baseline_(std::move(baseline)) {}

    RecordingConfigurationPresetDocument document_;
    std::vector<RecordingConfigurationPresetIssue> issues_;
    std::vector<RecordingConfigurationPresetChange> changes_;
    std::vector<recording_preset_planner::SourceBinding> sourceBindings_;
    std::vector<recording_preset_planner::DestinationBinding> destinationBindings_;
    recording_preset_planner::LiveBaseline baseline_;
};

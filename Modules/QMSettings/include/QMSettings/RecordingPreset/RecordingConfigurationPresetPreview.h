#pragma once
// What applying a recording preset would do, as the planner's preview reports it: the changes it
// lists, the issues that stand in its way and what it binds for the commit. Plain values: copy
// them freely; every member may be called from any thread.

#include <QMBase/QMRawValueEnum.h>
#include <QMFoundationKit/QMUUID.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One live source or destination that applying a recording preset would alter, as a preview lists
// it. A plain value: copy it freely; every member may be called from any thread.
struct RecordingConfigurationPresetChangeScopeCases {
    enum Value : std::int32_t {
        source,
        destination,
    };
};

struct RecordingConfigurationPresetChange {
    // "source" or "destination".
    class Scope : public QMRawValueEnum<Scope, RecordingConfigurationPresetChangeScopeCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        static constexpr QMRawValueCase<Value> rawValues[] = {{source, "source"},
                                                              {destination, "destination"}};
    };

    Scope scope;
    // A source: the live run-time identifier as 16 lower-case hexadecimal digits of its unsigned
    // 64-bit pattern. A destination: the live identifier in canonical upper-case UUID text.
    std::string identifier;
    // The display name stored in the preset entry, not the live name.
    std::string displayName;
    // A source: how many of destination assignment, metadata and automation change (1 to 3).
    // A destination: always 1.
    std::int64_t changedGroups = 1;

    friend bool operator==(const RecordingConfigurationPresetChange&,
                           const RecordingConfigurationPresetChange&) = default;
};
static_assert(RecordingConfigurationPresetChange::Scope::hasDistinctRows());

// One finding of a recording preset preview that stands in the way of applying the preset. Issues
// carry no severity: a preview with any issue cannot be committed. The preset sheet shows an issue
// through its localisation key; `message` is the planner's own English explanation.
// A plain value: copy it freely; every member may be called from any thread.
struct RecordingConfigurationPresetIssueCodeCases {
    enum Value : std::int32_t {
        recordingActive,
        sourceMissing,
        sourceAmbiguous,
        destinationMissing,
        destinationAmbiguous,
        unsupportedSourceSetting,
    };
};

struct RecordingConfigurationPresetIssue {
    // Raw values are the case names.
    class Code : public QMRawValueEnum<Code, RecordingConfigurationPresetIssueCodeCases> {
    public:
        using QMRawValueEnum::QMRawValueEnum;
        static constexpr QMRawValueCase<Value> rawValues[] = {
            {recordingActive, "recordingActive"},
            {sourceMissing, "sourceMissing"},
            {sourceAmbiguous, "sourceAmbiguous"},
            {destinationMissing, "destinationMissing"},
            {destinationAmbiguous, "destinationAmbiguous"},
            {unsupportedSourceSetting, "unsupportedSourceSetting"}};

        // The localisation key the preset sheet shows: "record.preset.issue." and the raw value,
        // except destinationMissing, which points the user to the recovery mapping.
        std::string localizationKey() const;
    };

    Code code;
    std::string message;
    // Set only on destination issues: the preset destination's display name and its identifier in
    // canonical upper-case UUID text.
    std::optional<std::string> subjectDisplayName{};
    std::optional<std::string> subjectIdentifier{};

    friend bool operator==(const RecordingConfigurationPresetIssue&,
                           const RecordingConfigurationPresetIssue&) = default;
};
static_assert(RecordingConfigurationPresetIssue::Code::hasDistinctRows());

// What a recording preset preview binds and pins, kept inside the preview for the planner's commit
// step alone: which live entry each preset entry stands for, and a baseline of the live state the
// preview was made against. Committing compares a fresh preview's bindings and baseline with these,
// so anything that moved in between refuses the commit.
// Plain values: copy them freely; any thread.
namespace recording_preset_planner {

// The preset source at `documentIndex` stands for the live source with run-time identifier `liveID`.
struct SourceBinding {
    std::size_t documentIndex = 0;
    std::int64_t liveID = 0;

    friend bool operator==(const SourceBinding&, const SourceBinding&) = default;
};

// The preset destination at `documentIndex` and the live destination share the identifier `liveID`.
struct DestinationBinding {
    std::size_t documentIndex = 0;
    QMUUID liveID{};

    friend bool operator==(const DestinationBinding&, const DestinationBinding&) = default;
};

// Which live source exists: its run-time identifier, its normalised device UID (empty when it does
// not normalise) and its device name exactly as held.
struct LiveSourceTopology {
    std::int64_t runtimeID = 0;
    std::string deviceUID{};
    std::string deviceName{};

    friend bool operator==(const LiveSourceTopology&, const LiveSourceTopology&) = default;
};

// The preset-relevant settings of one bound live source, as capture sees them.
struct LiveSourceBaseline {
    std::int64_t runtimeID = 0;
    RecordingConfigurationPresetSourceSettings settings{};

    friend bool operator==(const LiveSourceBaseline&, const LiveSourceBaseline&) = default;
};

// The preset-relevant settings of one bound live destination, as capture sees them.
struct LiveDestinationBaseline {
    QMUUID id{};
    RecordingConfigurationPresetDestinationSettings settings{};

    friend bool operator==(const LiveDestinationBaseline&, const LiveDestinationBaseline&) = default;
};

// Every live source (sorted by unsigned run-time identifier) and destination (sorted by canonical
// UUID text), and the settings of everything bound, in binding order. Equal when all four lists
// are equal element by element.
struct LiveBaseline {
    std::vector<LiveSourceTopology> sourceTopology{};
    std::vector<QMUUID> destinationTopology{};
    std::vector<LiveSourceBaseline> sourceSettings{};
    std::vector<LiveDestinationBaseline> destinationSettings{};

    friend bool operator==(const LiveBaseline&, const LiveBaseline&) = default;
};

} // namespace recording_preset_planner

// What applying a recording preset to the live sources and destinations would do, as the planner
// saw it at one moment: the document, every issue that blocks the commit and every live entry that
// would change. Made only by RecordingConfigurationPresetPlanner::preview; to everyone else it is a
// token handed back unchanged to RecordingConfigurationPresetPlanner::prepareCommit, which alone
// reads the bindings and the live baseline it carries.
//
// A plain value: copies are independent and any thread may read one. It refers to nothing live;
// it goes stale when the live lists change, which the commit detects.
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

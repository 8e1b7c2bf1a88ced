#include "RecordingConfigurationPresetPlannerTestSupport.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPlanner.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace preset_planner_test;
using Code = RecordingConfigurationPresetIssue::Code;
using Scope = RecordingConfigurationPresetChange::Scope;
using Peer = RecordingConfigurationPresetPreviewTestPeer;
using recording_preset_planner::DestinationBinding;
using recording_preset_planner::SourceBinding;

TEST(RecordingConfigurationPresetPlannerPreview, PresetMatchingTheLiveStateIsCleanAndBindsEveryEntry) {
    const std::vector<Source> sources = liveSources();
    const std::vector<Destination> destinations = liveDestinations();
    const RecordingConfigurationPresetDocument document = capture(sources, destinations);

    const RecordingConfigurationPresetPreview result = preview(document, sources, destinations);

    EXPECT_TRUE(result.issues().empty());
    EXPECT_TRUE(result.changes().empty());
    EXPECT_TRUE(result.canCommit());
    EXPECT_EQ(result.document(), document);
    EXPECT_EQ(Peer::sourceBindings(result), (std::vector<SourceBinding>{{0, 0x10}, {1, 0x20}, {2, 0x30}}));
    EXPECT_EQ(Peer::destinationBindings(result),
              (std::vector<DestinationBinding>{{0, destinationA}, {1, destinationB}}));
}

// One edit of the live rig after the preset was captured, and what the preview then reports.
struct LiveEditCase {
    const char* title;
    std::function<void(std::vector<Source>&, std::vector<Destination>&)> edit;
    std::vector<RecordingConfigurationPresetIssue> issues;
    std::vector<RecordingConfigurationPresetChange> changes;
};

TEST(RecordingConfigurationPresetPlannerPreview, ReportsIssuesAndChangesForEachLiveEdit) {
    const std::string idA = "0A000000-0000-4000-8000-00000000000A";
    const std::string idB = "0B000000-0000-4000-8000-00000000000B";
    const LiveEditCase cases[] = {
        {"destination missing",
         [](auto&, auto& destinations) { destinations.pop_back(); },
         {{Code::destinationMissing, "Destination Backup is missing. No name-based substitute will be used.",
           "Backup", idB}},
         {}},
        {"a destination of the same name but another identifier is no substitute",
         [](auto&, auto& destinations) { destinations[1] = destination(destinationC, "Backup"); },
         {{Code::destinationMissing, "Destination Backup is missing. No name-based substitute will be used.",
           "Backup", idB}},
         {}},
        {"destination identifier present twice",
         [](auto&, auto& destinations) { destinations.push_back(destination(destinationA, "Main copy")); },
         {{Code::destinationAmbiguous, "Destination Main has a duplicate identifier.", "Main", idA}},
         {}},
        {"source absent",
         [](auto& sources, auto&) { sources.erase(sources.begin()); },
         {{Code::sourceMissing, "Source Cam A is missing. No runtime-id or name substitute will be used."}},
         {}},
        {"stable unit replaced by another unit at the same run-time identifier and name",
         [](auto& sources, auto&) { sources[0].deviceUID = "BMD:pid00a1:grp01:topo02:sub01"; },
         {{Code::sourceMissing, "Source Cam A is missing. No runtime-id or name substitute will be used."}},
         {}},
        {"session source now at another run-time identifier",
         [](auto& sources, auto&) { sources[2].id = 0x31; },
         {{Code::sourceMissing, "Source Cam C is not uniquely available at its exact session id."}},
         {}},
        {"session source whose device name changed",
         [](auto& sources, auto&) { sources[2].deviceName = "Other Feed"; },
         {{Code::sourceMissing, "Source Cam C no longer matches its exact session identity."}},
         {}},
        {"clip metadata edited on one source",
         [](auto& sources, auto&) { sources[0].metadata.scene = "13"; },
         {},
         {{Scope::source, "0000000000000010", "Cam A", 1}}},
        {"assignment, metadata and automation edited on one source",
         [](auto& sources, auto&) {
             sources[1].destinationIDs = {destinationA};
             sources[1].metadata.director = "R. Vale";
             sources[1].isRecordFlagEnabled = false;
         },
         {},
         {{Scope::source, "0000000000000020", "Cam B", 3}}},
        {"a source's display name alone is not a change",
         [](auto& sources, auto&) { sources[0].displayName = "Renamed Cam A"; },
         {},
         {}},
        {"codec changed on a destination",
         [](auto&, auto& destinations) { destinations[0].preset = AVPreset::h264High; },
         {},
         {{Scope::destination, idA, "Main", 1}}},
        {"audio layout changed on a destination",
         [](auto&, auto& destinations) {
             destinations[1].audioTracks.push_back(AudioTrackConfig(
                 QMUUID::random(), "Stereo", 2, {AudioChannelMap(0, 1.0), AudioChannelMap(1, 1.0)}));
         },
         {},
         {{Scope::destination, idB, "Backup", 1}}},
        {"a renamed destination still binds, a moved folder is not a change",
         [](auto&, auto& destinations) {
             destinations[0].name = "Program";
             destinations[0].folderPath = "/media/elsewhere";
         },
         {},
         {}},
        {"a renamed destination's change shows the preset's name",
         [](auto&, auto& destinations) {
             destinations[0].name = "Program";
             destinations[0].deinterlace = true;
         },
         {},
         {{Scope::destination, idA, "Main", 1}}},
        {"source changes come before destination changes, each in document order",
         [](auto& sources, auto& destinations) {
             destinations[1].writeTC = false;
             destinations[0].burnInTimecode = true;
             sources[2].metadata.notes = "n";
             sources[0].preRecordSeconds = 3;
         },
         {},
         {{Scope::source, "0000000000000010", "Cam A", 1},
          {Scope::source, "0000000000000030", "Cam C", 1},
          {Scope::destination, idA, "Main", 1},
          {Scope::destination, idB, "Backup", 1}}},
        {"issues list sources then destinations, each in document order",
         [](auto& sources, auto& destinations) {
             destinations.clear();
             sources.clear();
         },
         {{Code::sourceMissing, "Source Cam A is missing. No runtime-id or name substitute will be used."},
          {Code::sourceMissing, "Source Cam B is missing. No runtime-id or name substitute will be used."},
          {Code::sourceMissing, "Source Cam C is not uniquely available at its exact session id."},
          {Code::destinationMissing, "Destination Main is missing. No name-based substitute will be used.",
           "Main", idA},
          {Code::destinationMissing, "Destination Backup is missing. No name-based substitute will be used.",
           "Backup", idB}},
         {}},
    };

    const std::vector<Source> capturedSources = liveSources();
    const std::vector<Destination> capturedDestinations = liveDestinations();
    const RecordingConfigurationPresetDocument document = capture(capturedSources, capturedDestinations);

    for (const LiveEditCase& entry : cases) {
        SCOPED_TRACE(entry.title);
        std::vector<Source> sources = capturedSources;
        std::vector<Destination> destinations = capturedDestinations;
        entry.edit(sources, destinations);

        const RecordingConfigurationPresetPreview result = preview(document, sources, destinations);

        EXPECT_EQ(result.issues(), entry.issues);
        EXPECT_EQ(result.changes(), entry.changes);
        EXPECT_EQ(result.canCommit(), entry.issues.empty());
    }
}

TEST(RecordingConfigurationPresetPlannerPreview, PreRecordIsRefusedOnlyOnTheAJABackend) {
    struct BackendCase {
        SourceBackend backend;
        std::int64_t preRecordSeconds;
        bool refused;
    };
    const BackendCase cases[] = {
        {SourceBackend::aja, 1, true},       {SourceBackend::aja, 30, true}, {SourceBackend::aja, 0, false},
        {SourceBackend::deckLink, 5, false}, {SourceBackend::uvc, 5, false}, {SourceBackend::ndi, 5, false},
    };
    for (const BackendCase& entry : cases) {
        SCOPED_TRACE(std::string(entry.backend.displayName()) + " " + std::to_string(entry.preRecordSeconds));
        Source live{.id = 0x42, .deviceName = "Input 1", .backend = entry.backend, .displayName = "Cam P"};
        live.preRecordSeconds = entry.preRecordSeconds;
        const RecordingConfigurationPresetDocument document = make({entryWithoutDestinations(live)}, {});

        const RecordingConfigurationPresetPreview result = preview(document, {live}, {});

        // The binding stays either way, so the preview still shows what would change.
        EXPECT_EQ(Peer::sourceBindings(result), (std::vector<SourceBinding>{{0, 0x42}}));
        if (entry.refused) {
            EXPECT_EQ(result.issues(),
                      (std::vector<RecordingConfigurationPresetIssue>{
                          {Code::unsupportedSourceSetting,
                           "Cam P: pre-record is not supported by the AJA capture backend."}}));
        } else {
            EXPECT_TRUE(result.issues().empty());
        }
    }
}

TEST(RecordingConfigurationPresetPlannerPreview, PreRecordIsTestedOnTheLiveBackendNotTheCapturedOne) {
    Source captured{
        .id = 0x42, .deviceName = "Input 1", .backend = SourceBackend::deckLink, .displayName = "Cam P"};
    captured.preRecordSeconds = 4;
    const RecordingConfigurationPresetDocument document = make({entryWithoutDestinations(captured)}, {});
    Source live = captured;
    live.backend = SourceBackend::aja;

    EXPECT_EQ(issueCodes(preview(document, {live}, {})), (std::vector<Code>{Code::unsupportedSourceSetting}));
    EXPECT_TRUE(preview(document, {captured}, {}).issues().empty());
}

TEST(RecordingConfigurationPresetPlannerPreview, TwoPresetSourcesNeverBindOneLiveSource) {
    // The second entry names the same run-time identifier and device name without the unit's UID:
    // the unit is taken by the first entry's stable UID, and the session rule finds it no longer
    // matching, rather than binding it twice.
    const Source live = deckLinkSource(0x10);
    RecordingConfigurationPresetSource byUID = entryWithoutDestinations(live);
    RecordingConfigurationPresetSource bySession = byUID;
    bySession.identity.deviceUID.clear();
    bySession.identity.displayName = "Cam A (session)";
    const RecordingConfigurationPresetDocument document = make({byUID, bySession}, {});

    const RecordingConfigurationPresetPreview result = preview(document, {live}, {});

    EXPECT_EQ(Peer::sourceBindings(result), (std::vector<SourceBinding>{{0, 0x10}}));
    EXPECT_EQ(
        result.issues(),
        (std::vector<RecordingConfigurationPresetIssue>{
            {Code::sourceMissing, "Source Cam A (session) no longer matches its exact session identity."}}));
    EXPECT_FALSE(result.canCommit());
}

TEST(RecordingConfigurationPresetPlannerPreview, BusyRecorderAddsOneIssueFirstAndStillListsChanges) {
    std::vector<Source> sources = liveSources();
    const std::vector<Destination> destinations = liveDestinations();
    const RecordingConfigurationPresetDocument document = capture(sources, destinations);
    sources[0].metadata.shot = "4";

    const RecordingConfigurationPresetPreview busy = preview(document, sources, destinations, true);
    const RecordingConfigurationPresetPreview idle = preview(document, sources, destinations, false);

    EXPECT_EQ(busy.issues(),
              (std::vector<RecordingConfigurationPresetIssue>{
                  {Code::recordingActive,
                   "Recording or finalization is active. Stop and preview this preset again."}}));
    EXPECT_FALSE(busy.canCommit());
    EXPECT_EQ(busy.changes(), (std::vector<RecordingConfigurationPresetChange>{
                                  {Scope::source, "0000000000000010", "Cam A", 1}}));
    EXPECT_EQ(busy.changes(), idle.changes());
    EXPECT_EQ(Peer::sourceBindings(busy), Peer::sourceBindings(idle));
    EXPECT_EQ(Peer::destinationBindings(busy), Peer::destinationBindings(idle));
    EXPECT_EQ(Peer::baseline(busy), Peer::baseline(idle));
}

TEST(RecordingConfigurationPresetPlannerPreview, BusyIssueComesBeforeSourceAndDestinationIssues) {
    std::vector<Source> sources = liveSources();
    std::vector<Destination> destinations = liveDestinations();
    const RecordingConfigurationPresetDocument document = capture(sources, destinations);
    sources.pop_back();
    destinations.erase(destinations.begin());

    EXPECT_EQ(issueCodes(preview(document, sources, destinations, true)),
              (std::vector<Code>{Code::recordingActive, Code::sourceMissing, Code::destinationMissing}));
}

TEST(RecordingConfigurationPresetPlannerPreview, SourceChangeIdentifierIsTheLiveRunTimeIdentifierInHex) {
    Source live{.id = 42, .deviceName = "Input", .backend = SourceBackend::deckLink, .displayName = "Cam 42"};
    live.deviceUID = "BMD:pid0001:grp01:topo02:sub00";
    const RecordingConfigurationPresetDocument document = make({entryWithoutDestinations(live)}, {});
    Source moved = live;
    moved.id = static_cast<std::int64_t>(0x8000000000000001ULL); // the same unit in a later session
    moved.metadata.reel = "A002";

    EXPECT_EQ(
        preview(document, {moved}, {}).changes(),
        (std::vector<RecordingConfigurationPresetChange>{{Scope::source, "8000000000000001", "Cam 42", 1}}));
    live.metadata.reel = "A002";
    EXPECT_EQ(
        preview(document, {live}, {}).changes(),
        (std::vector<RecordingConfigurationPresetChange>{{Scope::source, "000000000000002a", "Cam 42", 1}}));
}

TEST(RecordingConfigurationPresetPlannerPreview, BaselinePinsEveryLiveEntryAndTheBoundSettings) {
    Source high{.id = static_cast<std::int64_t>(0xF000000000000001ULL),
                .deviceName = "Kona",
                .backend = SourceBackend::aja,
                .displayName = "High"};
    high.deviceUID = " aja:SN9:ch3";
    Source first{.id = 0x40, .deviceName = "Dup  One", .backend = SourceBackend::ndi, .displayName = "Dup 1"};
    Source second{.id = 0x40, .deviceName = "Dup Two", .backend = SourceBackend::ndi, .displayName = "Dup 2"};
    second.deviceUID = "ndi-attach:dup";
    Source low = deckLinkSource(0x10);
    const std::vector<Source> sources{high, first, low, second};
    const std::vector<Destination> destinations{
        destination(destinationC, "C"), destination(destinationA, "A"), destination(destinationB, "B")};
    const RecordingConfigurationPresetDocument document =
        make({RecordingConfigurationPresetSource(low)},
             {RecordingConfigurationPresetDestination(destinations[1])});

    const RecordingConfigurationPresetPreview result = preview(document, sources, destinations);
    const recording_preset_planner::LiveBaseline& baseline = Peer::baseline(result);

    // Unsigned order (bit 63 last), equal identifiers in list order, UIDs normalised, names as held.
    EXPECT_EQ(baseline.sourceTopology, (std::vector<recording_preset_planner::LiveSourceTopology>{
                                           {0x10, std::string(deckLinkUID), "DeckLink Duo 2"},
                                           {0x40, "", "Dup  One"},
                                           {0x40, "", "Dup Two"},
                                           {high.id, "AJA:SN9:ch3", "Kona"}}));
    EXPECT_EQ(baseline.destinationTopology, (std::vector<QMUUID>{destinationA, destinationB, destinationC}));
    EXPECT_EQ(baseline.sourceSettings, (std::vector<recording_preset_planner::LiveSourceBaseline>{
                                           {0x10, RecordingConfigurationPresetSourceSettings(low)}}));
    EXPECT_EQ(baseline.destinationSettings,
              (std::vector<recording_preset_planner::LiveDestinationBaseline>{
                  {destinationA, RecordingConfigurationPresetDestinationSettings(destinations[1])}}));
}

TEST(RecordingConfigurationPresetPlannerPreview, UnboundEntriesAddNoBaselineSettings) {
    const std::vector<Source> sources = liveSources();
    const std::vector<Destination> destinations = liveDestinations();
    const RecordingConfigurationPresetDocument document = capture(sources, destinations);

    const RecordingConfigurationPresetPreview result = preview(document, {}, {});
    const recording_preset_planner::LiveBaseline& baseline = Peer::baseline(result);

    EXPECT_TRUE(Peer::sourceBindings(result).empty());
    EXPECT_TRUE(Peer::destinationBindings(result).empty());
    EXPECT_EQ(baseline, recording_preset_planner::LiveBaseline{});
    EXPECT_TRUE(result.changes().empty());
}

} // namespace

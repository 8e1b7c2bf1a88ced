#include "RecordingConfigurationPresetPlannerTestSupport.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPlanner.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace preset_planner_test;
using Error = RecordingConfigurationPresetError;
using Reason = AutoRecordTriggerModeLanding::Reason;

QMExpected<RecordingConfigurationPresetCommit, Error>
commit(const RecordingConfigurationPresetPreview& preview, const std::vector<Source>& sources,
       const std::vector<Destination>& destinations, bool busy = false) {
    return RecordingConfigurationPresetPlanner::prepareCommit(preview, sources, destinations, busy);
}

// A rig with one live source and one live destination the preset does not mention.
struct Rig {
    std::vector<Source> sources;
    std::vector<Destination> destinations;
    RecordingConfigurationPresetDocument document;
};

Rig rigWithBystanders() {
    std::vector<Source> sources = liveSources();
    std::vector<Destination> destinations = liveDestinations();
    RecordingConfigurationPresetDocument document = capture(sources, destinations);
    Source bystander{
        .id = 0x50, .deviceName = "Spare Input", .backend = SourceBackend::uvc, .displayName = "Spare"};
    sources.push_back(bystander);
    destinations.push_back(destination(destinationC, "Proxy"));
    return {std::move(sources), std::move(destinations), std::move(document)};
}

TEST(RecordingConfigurationPresetCommit, RefusalTextsAreTheSystemsOwn) {
    EXPECT_EQ(Error::recordingInProgress().errorDescription(),
              "Recording preset cannot be applied while recording or finalization is active.");
    EXPECT_EQ(Error::invalidPreview().errorDescription(),
              "Recording preset preview contains blocking issues.");
    EXPECT_EQ(Error::stalePreview().errorDescription(),
              "Sources or destinations changed after the preset preview. Preview it again before applying.");
}

TEST(RecordingConfigurationPresetCommit, BusyRefusesBeforeAnythingElse) {
    Rig rig = rigWithBystanders();
    const RecordingConfigurationPresetPreview clean = preview(rig.document, rig.sources, rig.destinations);
    const RecordingConfigurationPresetPreview busy =
        preview(rig.document, rig.sources, rig.destinations, true);
    std::vector<Destination> fewer = rig.destinations;
    fewer.erase(fewer.begin());

    // Busy wins over the preview's own issues and over a stale live state.
    for (const auto* previewed : {&clean, &busy}) {
        const auto refused = commit(*previewed, rig.sources, fewer, true);
        ASSERT_FALSE(refused.hasValue());
        EXPECT_EQ(refused.error(), Error::recordingInProgress());
    }
}

TEST(RecordingConfigurationPresetCommit, PreviewWithIssuesIsInvalidAndMustBePreviewedAgain) {
    Rig rig = rigWithBystanders();
    const RecordingConfigurationPresetPreview busy =
        preview(rig.document, rig.sources, rig.destinations, true);
    ASSERT_FALSE(busy.canCommit());

    const auto refused = commit(busy, rig.sources, rig.destinations, false);
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error(), Error::invalidPreview());

    // A missing destination is an issue too, even once the destination is back.
    std::vector<Destination> withoutBackup = rig.destinations;
    withoutBackup.erase(withoutBackup.begin() + 1);
    const RecordingConfigurationPresetPreview missing = preview(rig.document, rig.sources, withoutBackup);
    const auto alsoRefused = commit(missing, rig.sources, rig.destinations);
    ASSERT_FALSE(alsoRefused.hasValue());
    EXPECT_EQ(alsoRefused.error(), Error::invalidPreview());

    EXPECT_TRUE(commit(preview(rig.document, rig.sources, rig.destinations), rig.sources, rig.destinations)
                    .hasValue());
}

struct LiveMoveCase {
    const char* title;
    std::function<void(std::vector<Source>&, std::vector<Destination>&)> move;
    bool stale;
};

TEST(RecordingConfigurationPresetCommit, RefusesWhenWhatThePreviewReliedOnHasMoved) {
    const LiveMoveCase cases[] = {
        {"a live source added that the preset does not mention",
         [](auto& sources, auto&) {
             sources.push_back(Source{
                 .id = 0x60, .deviceName = "New", .backend = SourceBackend::ndi, .displayName = "New"});
         },
         true},
        {"an unmentioned live source removed", [](auto& sources, auto&) { sources.pop_back(); }, true},
        {"device name of an unmentioned source changed",
         [](auto& sources, auto&) { sources.back().deviceName = "Spare Input 2"; }, true},
        {"normalised device UID of an unmentioned source changed",
         [](auto& sources, auto&) { sources.back().deviceUID = "AJA:SN77:ch2"; }, true},
        {"a device UID that does not normalise is not pinned",
         [](auto& sources, auto&) { sources.back().deviceUID = "uvc:0x1234"; }, false},
        {"a live destination added",
         [](auto&, auto& destinations) { destinations.push_back(destination(QMUUID::random(), "New")); },
         true},
        {"an unmentioned live destination removed",
         [](auto&, auto& destinations) { destinations.pop_back(); }, true},
        {"a bound destination removed",
         [](auto&, auto& destinations) { destinations.erase(destinations.begin()); }, true},
        {"a bound source gone", [](auto& sources, auto&) { sources.erase(sources.begin()); }, true},
        {"metadata of a bound source edited",
         [](auto& sources, auto&) { sources[1].metadata.production = "Other"; }, true},
        {"automation of a bound source edited",
         [](auto& sources, auto&) {
             sources[2].autoRecordTriggerMode = AutoRecordTriggerMode::hdmiTimecodeRun;
         },
         true},
        {"assignment of a bound source edited",
         [](auto& sources, auto&) { sources[0].destinationIDs.insert(destinationC); }, true},
        {"recording setting of a bound destination edited",
         [](auto&, auto& destinations) { destinations[1].rotation = VideoRotation::cw90; }, true},
        {"a source's display name changed", [](auto& sources, auto&) { sources[0].displayName = "Hero"; },
         false},
        {"a destination's name and folder changed",
         [](auto&, auto& destinations) {
             destinations[0].name = "Program";
             destinations[0].folderPath = "/media/other";
         },
         false},
        {"live list order changed",
         [](auto& sources, auto& destinations) {
             std::swap(sources[0], sources[3]);
             std::swap(destinations[0], destinations[2]);
         },
         false},
        {"a setting the preset does not carry changed",
         [](auto& sources, auto& destinations) {
             sources[0].volume = 0.25;
             destinations[0].loopRecording = true;
         },
         false},
    };

    for (const LiveMoveCase& entry : cases) {
        SCOPED_TRACE(entry.title);
        Rig rig = rigWithBystanders();
        const RecordingConfigurationPresetPreview previewed =
            preview(rig.document, rig.sources, rig.destinations);
        ASSERT_TRUE(previewed.canCommit());
        std::vector<Source> sources = rig.sources;
        std::vector<Destination> destinations = rig.destinations;
        entry.move(sources, destinations);
        const std::vector<Source> sourcesBefore = sources;
        const std::vector<Destination> destinationsBefore = destinations;

        const auto result = commit(previewed, sources, destinations);

        if (entry.stale) {
            ASSERT_FALSE(result.hasValue());
            EXPECT_EQ(result.error(), Error::stalePreview());
        } else {
            ASSERT_TRUE(result.hasValue()) << result.error().errorDescription().value_or("");
            EXPECT_EQ(result->sources, sources);
            EXPECT_EQ(result->destinations, destinations);
        }
        EXPECT_EQ(sources, sourcesBefore);
        EXPECT_EQ(destinations, destinationsBefore);
    }
}

TEST(RecordingConfigurationPresetCommit, CleanPreviewReproducesThePresetsSourcesAndDestinations) {
    const std::vector<Source> capturedSources = liveSources();
    const std::vector<Destination> capturedDestinations = liveDestinations();
    const RecordingConfigurationPresetDocument document = capture(capturedSources, capturedDestinations);

    // The rig drifted since the preset was saved, in preset settings and in settings it does not carry.
    std::vector<Source> sources = capturedSources;
    std::vector<Destination> destinations = capturedDestinations;
    sources[0].metadata.scene = "99";
    sources[0].metadata.keywords = {"drift"};
    sources[0].volume = 0.5;
    sources[1].destinationIDs = {destinationA, destinationB};
    sources[1].hudRecDisplayStyle = HUDRecDisplayStyle::dot;
    sources[1].preRecordSeconds = 0;
    destinations[0].preset = AVPreset::dnxHR_HQ;
    destinations[0].colorSpace = VideoColorSpace::rec2020;
    destinations[0].folderPath = "/media/drifted";
    destinations[1].editWhileIngest = EditWhileIngest::segmented;
    destinations[1].audioCodec = RecordingAudioCodec::aac;

    const RecordingConfigurationPresetPreview previewed = preview(document, sources, destinations);
    ASSERT_TRUE(previewed.canCommit());
    const auto committed = commit(previewed, sources, destinations);
    ASSERT_TRUE(committed.hasValue()) << committed.error().errorDescription().value_or("");

    ASSERT_EQ(committed->sources.size(), sources.size());
    ASSERT_EQ(committed->destinations.size(), destinations.size());
    for (std::size_t index = 0; index < sources.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(RecordingConfigurationPresetSourceSettings(committed->sources[index]),
                  document.sources()[index].settings);
        EXPECT_EQ(committed->sources[index].id, sources[index].id);
    }
    for (std::size_t index = 0; index < destinations.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(RecordingConfigurationPresetDestinationSettings(committed->destinations[index]),
                  document.destinations()[index].settings);
    }
    EXPECT_EQ(committed->changedSourceIDs, (std::vector<std::int64_t>{0x10, 0x20}));
    EXPECT_EQ(committed->changedDestinationIDs, (std::vector<QMUUID>{destinationA, destinationB}));
    // What the preset does not carry keeps its live value.
    EXPECT_EQ(committed->sources[0].volume, 0.5);
    EXPECT_EQ(committed->destinations[0].folderPath, "/media/drifted");
    EXPECT_EQ(committed->destinations[0].name, "Main");
    EXPECT_TRUE(committed->customMaskAxisDemotions.empty());
    EXPECT_TRUE(committed->hudRecTriggerDemotions.empty());
    EXPECT_TRUE(committed->hudRecStyleDemotions.empty());

    // Installed, the rig matches the preset; the old preview no longer describes it.
    const RecordingConfigurationPresetPreview after =
        preview(document, committed->sources, committed->destinations);
    EXPECT_TRUE(after.canCommit());
    EXPECT_TRUE(after.changes().empty());
    const auto again = commit(previewed, committed->sources, committed->destinations);
    ASSERT_FALSE(again.hasValue());
    EXPECT_EQ(again.error(), Error::stalePreview());
}

TEST(RecordingConfigurationPresetCommit, PresetThatChangesNothingGivesTheInputsBackEveryTime) {
    Rig rig = rigWithBystanders();
    const RecordingConfigurationPresetPreview previewed =
        preview(rig.document, rig.sources, rig.destinations);
    ASSERT_TRUE(previewed.changes().empty());

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto committed = commit(previewed, rig.sources, rig.destinations);
        ASSERT_TRUE(committed.hasValue());
        EXPECT_EQ(*committed, (RecordingConfigurationPresetCommit{.sources = rig.sources,
                                                                  .destinations = rig.destinations}));
    }
}

TEST(RecordingConfigurationPresetCommit, ChangedIdentifiersFollowDocumentOrderDestinationsDecidedFirst) {
    // The document lists Backup before Main and Cam C before Cam A; the live lists the other way.
    Source camA = deckLinkSource();
    Source camC = ndiSource();
    const Destination main = destination(destinationA, "Main");
    const Destination backup = destination(destinationB, "Backup");
    const RecordingConfigurationPresetDocument document = make(
        {RecordingConfigurationPresetSource(camC), RecordingConfigurationPresetSource(camA)},
        {RecordingConfigurationPresetDestination(backup), RecordingConfigurationPresetDestination(main)});
    camA.metadata.scene = "1";
    camC.metadata.scene = "2";
    Destination liveMain = main;
    liveMain.writeTC = false;
    Destination liveBackup = backup;
    liveBackup.deinterlace = true;
    const std::vector<Source> sources{camA, camC};
    const std::vector<Destination> destinations{liveMain, liveBackup};

    const auto committed = commit(preview(document, sources, destinations), sources, destinations);

    ASSERT_TRUE(committed.hasValue());
    EXPECT_EQ(committed->changedDestinationIDs, (std::vector<QMUUID>{destinationB, destinationA}));
    EXPECT_EQ(committed->changedSourceIDs, (std::vector<std::int64_t>{0x30, 0x10}));
    EXPECT_EQ(committed->destinations, (std::vector<Destination>{main, backup}));
    EXPECT_EQ(committed->sources[0].metadata.scene, "12");
    EXPECT_EQ(committed->sources[1].metadata.scene, "");
}

// How one stored automation value lands on a live source, and what the commit reports for it.
struct DemotionCase {
    const char* title;
    SourceBackend backend;
    std::string deviceUID;
    std::function<void(RecordingConfigurationPresetAutomation&)> store;
    std::vector<RecordingConfigurationPresetCustomMaskDemotion> customMask;
    std::vector<RecordingConfigurationPresetHUDRecDemotion> trigger;
    std::vector<RecordingConfigurationPresetHUDRecDemotion> style;
    bool sourceChanged;
};

TEST(RecordingConfigurationPresetCommit, ReportsEveryDemotionNamingTheLiveSourceAsItWas) {
    constexpr std::int64_t id = 0x77;
    const DemotionCase cases[] = {
        {"hudRec on an NDI input lands on recordFlag",
         SourceBackend::ndi,
         "",
         [](auto& automation) { automation.triggerMode = "hudRec"; },
         {},
         {{id, "Live Cam", Reason::notOpenedOnBackend}},
         {},
         false},
        {"hudRec on a UVC input lands on recordFlag",
         SourceBackend::uvc,
         "",
         [](auto& automation) { automation.triggerMode = "hudRec"; },
         {},
         {{id, "Live Cam", Reason::notOpenedOnBackend}},
         {},
         false},
        {"hudRec stays on a DeckLink input",
         SourceBackend::deckLink,
         "",
         [](auto& automation) { automation.triggerMode = "hudRec"; },
         {},
         {},
         {},
         true},
        {"an unreadable trigger mode lands on recordFlag",
         SourceBackend::deckLink,
         "",
         [](auto& automation) { automation.triggerMode = "whenever"; },
         {},
         {{id, "Live Cam", Reason::unreadable}},
         {},
         false},
        {"a custom mask on the register axis is dropped, named by device UID",
         SourceBackend::aja,
         "AJA:SN1:ch4",
         [](auto& automation) {
             automation.recordFlagPreset = "custom";
             automation.customRecordFlagMaskAxis = "dbb";
             automation.customRecordFlagMask = 0x10;
         },
         {{id, "Live Cam", "AJA:SN1:ch4"}},
         {},
         {},
         true},
        {"a custom mask on an unreadable axis is dropped, named by device name",
         SourceBackend::deckLink,
         "",
         [](auto& automation) {
             automation.recordFlagPreset = "custom";
             automation.customRecordFlagMaskAxis = "register";
         },
         {{id, "Live Cam", "Live Device"}},
         {},
         {},
         true},
        {"a custom mask on the user-bit axis is kept",
         SourceBackend::deckLink,
         "",
         [](auto& automation) {
             automation.recordFlagPreset = "custom";
             automation.customRecordFlagMaskAxis = "userbits";
             automation.customRecordFlagMask = 0x10;
         },
         {},
         {},
         {},
         true},
        {"an unknown display style lands on text",
         SourceBackend::deckLink,
         "",
         [](auto& automation) { automation.hudRecDisplayStyle = "blink"; },
         {},
         {},
         {{id, "Live Cam", std::nullopt}},
         false},
        {"an unknown region mode lands on learned",
         SourceBackend::deckLink,
         "",
         [](auto& automation) { automation.hudRecROIMode = "auto"; },
         {},
         {},
         {{id, "Live Cam", std::nullopt}},
         false},
        {"every demotion at once",
         SourceBackend::ndi,
         "",
         [](auto& automation) {
             automation.triggerMode = "hudRec";
             automation.recordFlagPreset = "custom";
             automation.customRecordFlagMaskAxis = "dbb";
             automation.hudRecDisplayStyle = "blink";
         },
         {{id, "Live Cam", "Live Device"}},
         {{id, "Live Cam", Reason::notOpenedOnBackend}},
         {{id, "Live Cam", std::nullopt}},
         true},
    };

    for (const DemotionCase& entry : cases) {
        SCOPED_TRACE(entry.title);
        Source live{
            .id = id, .deviceName = "Live Device", .backend = entry.backend, .displayName = "Live Cam"};
        live.deviceUID = entry.deviceUID;
        RecordingConfigurationPresetSource stored = entryWithoutDestinations(live);
        stored.identity.displayName = "Preset Cam";
        entry.store(stored.settings.automation);
        const RecordingConfigurationPresetDocument document = make({stored}, {});

        const auto committed = commit(preview(document, {live}, {}), {live}, {});

        ASSERT_TRUE(committed.hasValue()) << committed.error().errorDescription().value_or("");
        EXPECT_EQ(committed->customMaskAxisDemotions, entry.customMask);
        EXPECT_EQ(committed->hudRecTriggerDemotions, entry.trigger);
        EXPECT_EQ(committed->hudRecStyleDemotions, entry.style);
        EXPECT_EQ(committed->changedSourceIDs,
                  entry.sourceChanged ? std::vector<std::int64_t>{id} : std::vector<std::int64_t>{});
        EXPECT_EQ(committed->sources.size(), 1u);
    }
}

TEST(RecordingConfigurationPresetCommit, DemotedCustomMaskBecomesDiagnosticWithNoMask) {
    Source live{
        .id = 0x77, .deviceName = "Live Device", .backend = SourceBackend::aja, .displayName = "Live Cam"};
    live.recordFlagPreset = RecordFlagPreset::customMask;
    live.customRecordFlagMask = 0x10;
    RecordingConfigurationPresetSource stored = entryWithoutDestinations(live);
    stored.settings.automation.customRecordFlagMaskAxis = "dbb";
    const RecordingConfigurationPresetDocument document = make({stored}, {});

    const auto committed = commit(preview(document, {live}, {}), {live}, {});

    ASSERT_TRUE(committed.hasValue());
    EXPECT_EQ(committed->sources[0].recordFlagPreset, RecordFlagPreset::diagnosticOnly);
    EXPECT_EQ(committed->sources[0].customRecordFlagMask, 0u);
    EXPECT_EQ(committed->changedSourceIDs, (std::vector<std::int64_t>{0x77}));
}

} // namespace

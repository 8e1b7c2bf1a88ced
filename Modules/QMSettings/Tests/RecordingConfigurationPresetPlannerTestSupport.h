#pragma once
// Shared by the planner and commit tests: live sources and destinations of a small rig, preset
// documents made from them, and a look at a preview's bindings.

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetDocument.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPlanner.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPreview.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

struct RecordingConfigurationPresetPreviewTestPeer {
    static const std::vector<recording_preset_planner::SourceBinding>&
    sourceBindings(const RecordingConfigurationPresetPreview& preview) {
        return preview.sourceBindings_;
    }
    static const std::vector<recording_preset_planner::DestinationBinding>&
    destinationBindings(const RecordingConfigurationPresetPreview& preview) {
        return preview.destinationBindings_;
    }
    static const recording_preset_planner::LiveBaseline&
    baseline(const RecordingConfigurationPresetPreview& preview) {
        return preview.baseline_;
    }
};

namespace preset_planner_test {

inline QMUUID uuid(std::string_view text) {
    return QMUUID::fromString(text).value();
}

inline const QMUUID destinationA = uuid("0A000000-0000-4000-8000-00000000000A");
inline const QMUUID destinationB = uuid("0B000000-0000-4000-8000-00000000000B");
inline const QMUUID destinationC = uuid("0C000000-0000-4000-8000-00000000000C");

// A stable DeckLink unit, a stable AJA channel, an NDI feed without hardware UID.
inline constexpr std::string_view deckLinkUID = "BMD:pid00a1:grp01:topo02:sub00";
inline constexpr std::string_view ajaUID = "AJA:SN1234:ch1";

inline Source deckLinkSource(std::int64_t id = 0x10) {
    Source source{
        .id = id, .deviceName = "DeckLink Duo 2", .backend = SourceBackend::deckLink, .displayName = "Cam A"};
    source.deviceUID = std::string(deckLinkUID);
    source.destinationIDs = {destinationA};
    source.metadata.scene = "12";
    return source;
}

inline Source ajaSource(std::int64_t id = 0x20) {
    Source source{.id = id, .deviceName = "Kona 5", .backend = SourceBackend::aja, .displayName = "Cam B"};
    source.deviceUID = std::string(ajaUID);
    source.destinationIDs = {destinationB};
    return source;
}

inline Source ndiSource(std::int64_t id = 0x30) {
    Source source{
        .id = id, .deviceName = "Studio  Feed", .backend = SourceBackend::ndi, .displayName = "Cam C"};
    source.deviceUID = "ndi-attach:studio";
    source.destinationIDs = {destinationA, destinationB};
    return source;
}

inline Destination destination(const QMUUID& id, std::string name, std::string folder = "/media/takes") {
    return Destination({.id = id, .name = std::move(name), .folderPath = std::move(folder)});
}

inline std::vector<Source> liveSources() {
    return {deckLinkSource(), ajaSource(), ndiSource()};
}

inline std::vector<Destination> liveDestinations() {
    return {destination(destinationA, "Main"), destination(destinationB, "Backup")};
}

inline RecordingConfigurationPresetDocument capture(const std::vector<Source>& sources,
                                                    const std::vector<Destination>& destinations) {
    auto document = RecordingConfigurationPresetDocument::capture(
        "Rig", sources, destinations, uuid("D0C00000-0000-4000-8000-000000000001"),
        QMDate::fromSecondsSinceReferenceDate(800000000));
    EXPECT_TRUE(document.hasValue()) << (document ? "" : document.error().errorDescription().value_or(""));
    return std::move(document).value();
}

inline RecordingConfigurationPresetDocument
make(std::vector<RecordingConfigurationPresetSource> sources,
     std::vector<RecordingConfigurationPresetDestination> destinations) {
    auto document = RecordingConfigurationPresetDocument::make(
        uuid("D0C00000-0000-4000-8000-000000000002"), "Rig", QMDate::fromSecondsSinceReferenceDate(800000000),
        std::move(sources), std::move(destinations));
    EXPECT_TRUE(document.hasValue()) << (document ? "" : document.error().errorDescription().value_or(""));
    return std::move(document).value();
}

// A preset source entry for a live source as it stands, with the destinations left out so that the
// entry needs no destination entries of its own.
inline RecordingConfigurationPresetSource entryWithoutDestinations(const Source& live) {
    RecordingConfigurationPresetSource entry(live);
    entry.settings.destinationIDs.clear();
    return entry;
}

inline RecordingConfigurationPresetPreview preview(const RecordingConfigurationPresetDocument& document,
                                                   const std::vector<Source>& sources,
                                                   const std::vector<Destination>& destinations,
                                                   bool busy = false) {
    auto result = RecordingConfigurationPresetPlanner::preview(document, sources, destinations, busy);
    EXPECT_TRUE(result.hasValue());
    return std::move(result).value();
}

inline std::vector<RecordingConfigurationPresetIssue::Code>
issueCodes(const RecordingConfigurationPresetPreview& preview) {
    std::vector<RecordingConfigurationPresetIssue::Code> codes;
    for (const auto& issue : preview.issues()) {
        codes.push_back(issue.code);
    }
    return codes;
}

} // namespace preset_planner_test

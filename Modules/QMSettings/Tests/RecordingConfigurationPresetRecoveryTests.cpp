#include "LookPresetTestSupport.h"

#include <QMSettings/RecordingPreset/RecordingConfigurationPresetPlanner.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetRecovery.h>
#include <QMSettings/RecordingPreset/RecordingConfigurationPresetStore.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Recovery = RecordingConfigurationPresetRecovery;
using Document = RecordingConfigurationPresetDocument;
using Bindings = Recovery::Bindings;

QMUUID uuid(const char* text) {
    return *QMUUID::fromString(text);
}

const QMUUID storedID = uuid("5703ED00-0000-4000-8000-000000000001");
const QMUUID copyID = uuid("C0B1ED00-0000-4000-8000-000000000002");
const QMUUID mainID = uuid("0A000000-0000-4000-8000-00000000000A");   // still live
const QMUUID backupID = uuid("0B000000-0000-4000-8000-00000000000B"); // deleted since
const QMUUID proxyID = uuid("0C000000-0000-4000-8000-00000000000C");  // deleted since
const QMUUID newDiskID = uuid("0D000000-0000-4000-8000-00000000000D");
const QMUUID shuttleID = uuid("0E000000-0000-4000-8000-00000000000E");

Destination destination(const QMUUID& id, std::string name, AVPreset preset = AVPreset::proRes422HQ) {
    return Destination({.id = id,
                        .name = std::move(name),
                        .folderPath = "/media/" + std::to_string(id.bytes()[0]),
                        .preset = preset});
}

Source deckLinkSource(std::set<QMUUID> destinations) {
    Source source{.id = 0x10,
                  .deviceName = "DeckLink Duo 2",
                  .backend = SourceBackend::deckLink,
                  .displayName = "Cam A"};
    source.deviceUID = "BMD:pid00a1:grp01:topo02:sub00";
    source.destinationIDs = std::move(destinations);
    return source;
}

// Captured when Main, Backup (ProRes 4444) and Proxy (H.264) existed; the camera recorded to all.
Document storedPreset() {
    const std::vector<Destination> then = {destination(mainID, "Main"),
                                           destination(backupID, "Backup", AVPreset::proRes4444),
                                           destination(proxyID, "Proxy", AVPreset::h264High)};
    auto document = Document::capture("Stage", {deckLinkSource({mainID, backupID, proxyID})}, then, storedID,
                                      QMDate::fromSecondsSinceReferenceDate(700'000'000));
    EXPECT_TRUE(document.hasValue()) << (document ? "" : document.error().errorDescription().value_or(""));
    return std::move(document).value();
}

// Backup and Proxy are gone; two other disks exist now.
std::vector<Destination> liveNow() {
    return {destination(mainID, "Main"), destination(newDiskID, "New Disk"),
            destination(shuttleID, "Shuttle")};
}

const Bindings fullBindings = {{backupID, newDiskID}, {proxyID, shuttleID}};

std::string refusal(const QMExpected<Document, RecordingConfigurationPresetError>& result) {
    if (result.hasValue()) {
        return "(accepted)";
    }
    EXPECT_EQ(result.error().kind(), RecordingConfigurationPresetError::Kind::invalidDocument);
    return result.error().reason().value_or("");
}

const RecordingConfigurationPresetDestination* entryFor(const Document& document, const QMUUID& id) {
    const auto& entries = document.destinations();
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return entry.destinationID == id; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

TEST(RecordingConfigurationPresetRecovery, RefusalsNameTheFirstRuleThatFails) {
    const Document stored = storedPreset();
    const QMDate now = QMDate::fromSecondsSinceReferenceDate(800'000'000);
    struct Case {
        const char* name;
        Bindings bindings;
        std::vector<Destination> live;
        QMUUID newID;
        std::string_view expected;
    };
    const std::vector<Destination> allPresent = {destination(mainID, "Main"), destination(backupID, "Backup"),
                                                 destination(proxyID, "Proxy")};
    std::vector<Destination> storedIDTwice = liveNow();
    storedIDTwice.push_back(destination(mainID, "Main again"));
    std::vector<Destination> targetTwice = liveNow();
    targetTwice.push_back(destination(shuttleID, "Shuttle twin"));

    const Case cases[] = {
        {"same identifier", fullBindings, liveNow(), storedID, Recovery::sameIdentifierFailure},
        {"nothing missing, no bindings", {}, allPresent, copyID, Recovery::nothingMissingFailure},
        {"nothing missing, with bindings", fullBindings, allPresent, copyID, Recovery::nothingMissingFailure},
        {"one of two missing bound", {{backupID, newDiskID}}, liveNow(), copyID, Recovery::bindingSetFailure},
        {"a retained destination bound as well",
         {{backupID, newDiskID}, {proxyID, shuttleID}, {mainID, newDiskID}},
         liveNow(),
         copyID,
         Recovery::bindingSetFailure},
        {"a key that is in no preset",
         {{backupID, newDiskID}, {proxyID, shuttleID}, {copyID, mainID}},
         liveNow(),
         copyID,
         Recovery::bindingSetFailure},
        {"two missing share a target",
         {{backupID, newDiskID}, {proxyID, newDiskID}},
         liveNow(),
         copyID,
         Recovery::sharedTargetFailure},
        {"target is a retained destination",
         {{backupID, newDiskID}, {proxyID, mainID}},
         liveNow(),
         copyID,
         Recovery::retainedCollisionFailure},
        {"target no longer exists",
         {{backupID, newDiskID}, {proxyID, uuid("0F000000-0000-4000-8000-00000000000F")}},
         liveNow(),
         copyID,
         Recovery::targetGoneFailure},
        {"stored identifier carried twice live", fullBindings, storedIDTwice, copyID,
         Recovery::duplicatedLiveFailure},
        {"target identifier carried twice live", fullBindings, targetTwice, copyID,
         Recovery::targetAmbiguousFailure},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(refusal(Recovery::makeCopy(stored, "Stage (recovered)", testCase.bindings, testCase.live,
                                             testCase.newID, now)),
                  testCase.expected)
            << testCase.name;
    }
    EXPECT_EQ(refusal(Recovery::makeCopy(stored, "Stage", fullBindings, liveNow(), copyID,
                                         QMDate::fromSecondsSinceReferenceDate(1e12))),
              "creation date is outside the supported range");
    EXPECT_FALSE(Recovery::makeCopy(stored, "   ", fullBindings, liveNow(), copyID, now).hasValue())
        << "the copy is validated: a blank name is refused";
}

TEST(RecordingConfigurationPresetRecovery, CopyRebindsMissingDestinationsAndKeepsTheirSettings) {
    const Document stored = storedPreset();
    const auto copy = Recovery::makeCopy(stored, "  Stage (recovered)\n", fullBindings, liveNow(), copyID,
                                         QMDate::fromSecondsSinceReferenceDate(800'000'000.75));
    ASSERT_TRUE(copy.hasValue()) << copy.error().errorDescription().value_or("");
    EXPECT_EQ(copy->schemaVersion(), 3);
    EXPECT_EQ(copy->id(), copyID);
    EXPECT_EQ(copy->name(), "Stage (recovered)");
    EXPECT_EQ(copy->createdAt(), QMDate::fromSecondsSinceReferenceDate(800'000'000));

    ASSERT_EQ(copy->destinations().size(), stored.destinations().size());
    EXPECT_EQ(copy->destinations()[0], stored.destinations()[0]) << "the retained entry is copied unchanged";
    const auto* newDisk = entryFor(*copy, newDiskID);
    const auto* shuttle = entryFor(*copy, shuttleID);
    ASSERT_NE(newDisk, nullptr);
    ASSERT_NE(shuttle, nullptr);
    EXPECT_EQ(newDisk->displayName, "New Disk");
    EXPECT_EQ(newDisk->settings, entryFor(stored, backupID)->settings);
    EXPECT_EQ(shuttle->displayName, "Shuttle");
    EXPECT_EQ(shuttle->settings, entryFor(stored, proxyID)->settings);
    EXPECT_EQ(entryFor(*copy, backupID), nullptr);
    EXPECT_EQ(entryFor(*copy, proxyID), nullptr);

    ASSERT_EQ(copy->sources().size(), 1u);
    auto listed = copy->sources().front().settings.destinationIDs;
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    std::sort(listed.begin(), listed.end());
    std::vector<QMUUID> expected = {mainID, newDiskID, shuttleID};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(copy->sources().front().identity, stored.sources().front().identity);

    const auto again =
        Recovery::makeCopy(stored, copy->name(), fullBindings, liveNow(), copy->id(), copy->createdAt());
    ASSERT_TRUE(again.hasValue());
    EXPECT_EQ(*again, *copy)
        << "re-deriving with the copy's own name, identifier and time gives the same document";
}

TEST(RecordingConfigurationPresetRecovery,
     RecoveredCopyOfAPresetWhoseDestinationsAreGoneIsSavedAsANewPreset) {
    look_test::TemporaryFolder root("qm-preset-recovery");
    const RecordingConfigurationPresetStore store(root.path() / "Recording Presets");
    const Document stored = storedPreset();
    ASSERT_TRUE(store.save(stored).hasValue());
    const std::string storedBytes = look_test::readFile(
        root.path() / "Recording Presets" / RecordingConfigurationPresetStore::fileName(storedID));
    const std::vector<Source> sources = {deckLinkSource({mainID})};
    const std::vector<Destination> live = liveNow();

    // The stored preset cannot be applied as it is: two of its destinations are missing.
    const auto loaded = store.load(storedID);
    ASSERT_TRUE(loaded.hasValue());
    const auto asStored = RecordingConfigurationPresetPlanner::preview(*loaded, sources, live, false);
    ASSERT_TRUE(asStored.hasValue());
    EXPECT_FALSE(asStored->canCommit());

    const auto copy = Recovery::makeCopy(*loaded, "Stage (recovered)", fullBindings, live, copyID,
                                         QMDate::fromSecondsSinceReferenceDate(800'000'000));
    ASSERT_TRUE(copy.hasValue()) << copy.error().errorDescription().value_or("");
    const auto free = store.load(copyID);
    ASSERT_FALSE(free.hasValue());
    EXPECT_EQ(*free.error().presetError(), RecordingConfigurationPresetError::presetNotFound(copyID));

    auto preview = RecordingConfigurationPresetPlanner::preview(*copy, sources, live, false);
    ASSERT_TRUE(preview.hasValue());
    EXPECT_TRUE(preview->canCommit());
    const RecordingConfigurationPresetRecoveryPreview recovery(*loaded, fullBindings, *preview);
    EXPECT_EQ(recovery.original(), stored);
    EXPECT_EQ(recovery.explicitDestinationBindings(), fullBindings);
    EXPECT_EQ(recovery.preview().document(), *copy);
    EXPECT_TRUE(RecordingConfigurationPresetPlanner::prepareCommit(recovery.preview(), sources, live, false)
                    .hasValue());

    ASSERT_TRUE(store.saveNew(recovery.preview().document()).hasValue());
    EXPECT_FALSE(store.saveNew(recovery.preview().document()).hasValue())
        << "a second save never replaces the copy";
    const auto listed = store.list();
    ASSERT_TRUE(listed.hasValue());
    EXPECT_EQ(listed->size(), 2u);
    EXPECT_EQ(look_test::readFile(root.path() / "Recording Presets" /
                                  RecordingConfigurationPresetStore::fileName(storedID)),
              storedBytes)
        << "the stored preset is never written by a recovery";
}

TEST(RecordingConfigurationPresetRecovery, ChangesBetweenPreviewAndSaveShowAsADifferentCopy) {
    const Document stored = storedPreset();
    const QMDate when = QMDate::fromSecondsSinceReferenceDate(800'000'000);
    const auto copy = Recovery::makeCopy(stored, "Stage (recovered)", fullBindings, liveNow(), copyID, when);
    ASSERT_TRUE(copy.hasValue());

    std::vector<Destination> renamed = liveNow();
    renamed[1].name = "New Disk (renamed)";
    const auto afterRename = Recovery::makeCopy(stored, copy->name(), fullBindings, renamed, copyID, when);
    ASSERT_TRUE(afterRename.hasValue());
    EXPECT_NE(*afterRename, *copy);

    std::vector<Destination> removed = liveNow();
    removed.pop_back();
    EXPECT_EQ(refusal(Recovery::makeCopy(stored, copy->name(), fullBindings, removed, copyID, when)),
              Recovery::targetGoneFailure);
}

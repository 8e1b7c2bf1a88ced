#include "QMConfigurationTestSupport.h"

#include <cmath>
#include <limits>

using namespace qm_configuration_test;
using Kind = SavedRecordDecodingError::Kind;

namespace {

SavedRecordDecodingError recordError(const QMConfigurationDecodingError& error) {
    const auto* record = std::get_if<SavedRecordDecodingError>(&error.reason);
    EXPECT_NE(record, nullptr) << error.description();
    return record ? *record : SavedRecordDecodingError{};
}

QMJSON with(QMJSON json, const char* patch) {
    json.merge_patch(QMJSON::parse(patch));
    return json;
}

} // namespace

TEST(QMConfiguration, ConstructionTakesFieldsOneToNineteenAndDefaultsTheRest) {
    SavedSource source;
    source.deviceIDHex = "0000000000000001";
    const QMConfiguration configuration(QMDate::fromSecondsSinceReferenceDate(100.0), "Stage", {source}, {},
                                        "grid", "all", SavedOverlayPrefs(), SavedSlate(), std::nullopt, false,
                                        true, false, false, false, "sources", "0000000000000001", 0.75, 2.0,
                                        false);
    EXPECT_EQ(configuration.schemaVersion, 9);
    EXPECT_EQ(configuration.name, "Stage");
    ASSERT_EQ(configuration.sources.size(), 1u);
    EXPECT_FALSE(configuration.showSidebar);
    EXPECT_TRUE(configuration.showInspector);
    EXPECT_EQ(configuration.viewerZoom, 2.0);
    EXPECT_FALSE(configuration.hudOcrEnabled);
    EXPECT_EQ(configuration.viewerVerticalMode, "off");
    EXPECT_TRUE(configuration.masterLUTEnabled);
    EXPECT_EQ(configuration.masterLUTPath, "");
    EXPECT_EQ(configuration.masterLUTStrength, 1.0);
    EXPECT_FALSE(configuration.masterLUTApplyToRecording);
    EXPECT_FALSE(configuration.masterLUTBookmarkData);
    EXPECT_FALSE(configuration.nleDeliveryProjectSettings);
    EXPECT_FALSE(configuration.cloudDeliveryProjectSettings);
}

TEST(QMConfiguration, GoldenCurrentVersionDecodesEveryField) {
    const QMConfiguration c = decoded(fixture("configuration-v9.json"));
    EXPECT_EQ(c.schemaVersion, 9);
    EXPECT_EQ(c.savedAt, QMDate::fromSecondsSinceReferenceDate(788918400.5));
    EXPECT_EQ(c.name, "Day 12 Stage 4");
    ASSERT_EQ(c.sources.size(), 2u);
    EXPECT_EQ(c.sources[0].displayName, "Camera A");
    EXPECT_EQ(c.sources[1].deviceIDHex, "0000000000000002");
    ASSERT_EQ(c.destinations.size(), 4u);
    EXPECT_EQ(c.destinations[1].name, "Backup");
    // No migration at version 9: the stored colour spaces keep the flags they were read with.
    EXPECT_EQ(c.destinations[0].colorSpace, "followInput");
    EXPECT_EQ(c.destinations[1].colorSpace, "rec2020");
    EXPECT_FALSE(c.destinations[1].colorSpaceExplicit);
    ASSERT_EQ(c.destinations[0].audioTracks.size(), 1u);
    EXPECT_EQ(c.destinations[0].audioTracks[0].name, "Mix");
    EXPECT_EQ(c.viewerLayout, "focus");
    EXPECT_EQ(c.gangMode, "selected");
    EXPECT_EQ(c.overlayPrefs.timecode, 1);
    EXPECT_EQ(c.overlayPrefs.infoTags, 0);
    EXPECT_EQ(c.slate.take, 4);
    EXPECT_EQ(c.slate.mode, "drama");
    EXPECT_EQ(c.slate.episode, "105");
    ASSERT_TRUE(c.sceneList);
    ASSERT_EQ(c.sceneList->scenes.size(), 1u);
    EXPECT_EQ(c.sceneList->characters, (std::vector<std::string>{"ANNA", "JONAS"}));
    EXPECT_FALSE(c.showSidebar);
    EXPECT_TRUE(c.showInspector);
    EXPECT_FALSE(c.showSlateStrip);
    EXPECT_FALSE(c.showLiveToolsPanel);
    EXPECT_FALSE(c.showSystemDashboard);
    EXPECT_EQ(c.selectedSidebarTab, "destinations");
    EXPECT_EQ(c.primarySourceIDHex, "0000000000000002");
    EXPECT_EQ(c.primarySplitRatio, 0.6);
    EXPECT_EQ(c.viewerZoom, 1.5);
    EXPECT_FALSE(c.hudOcrEnabled);
    EXPECT_EQ(c.viewerVerticalMode, "left");
    EXPECT_FALSE(c.masterLUTEnabled);
    EXPECT_EQ(c.masterLUTPath, "/Users/dit/LUTs/show.cube");
    EXPECT_EQ(c.masterLUTStrength, 0.8);
    EXPECT_TRUE(c.masterLUTApplyToRecording);
    EXPECT_EQ(c.masterLUTBookmarkData, (std::vector<std::uint8_t>{'b', 'o', 'o', 'k', 'm', 'a', 'r', 'k'}));
    ASSERT_TRUE(c.nleDeliveryProjectSettings);
    EXPECT_EQ(c.nleDeliveryProjectSettings->name, "Day 12");
    ASSERT_TRUE(c.cloudDeliveryProjectSettings);
    EXPECT_TRUE(c.cloudDeliveryProjectSettings->paused);
    EXPECT_EQ(c.cloudDeliveryProjectSettings->bandwidthLimitBytesPerSecond, 1048576);
    // Version 9 needs no migration: the file's axis and guards stay.
    EXPECT_EQ(c.sources[0].customRecordFlagMaskAxis, "userbits");
    EXPECT_EQ(c.sources[1].customRecordFlagMaskAxis, "dbb");
    EXPECT_TRUE(c.sources[1].metadata.userEditedFPS);
    EXPECT_TRUE(c.sources[0].destinationIDs.empty());
}

TEST(QMConfiguration, EncodingRoundTripsAndWritesEveryMember) {
    const QMConfiguration original = decoded(fixture("configuration-v9.json"));
    auto encoded = toJSON(original);
    ASSERT_TRUE(encoded.hasValue()) << encoded.error().description();
    for (const char* key : {"schemaVersion",
                            "savedAt",
                            "name",
                            "sources",
                            "destinations",
                            "viewerLayout",
                            "gangMode",
                            "overlayPrefs",
                            "slate",
                            "sceneList",
                            "showSidebar",
                            "showInspector",
                            "showSlateStrip",
                            "showLiveToolsPanel",
                            "showSystemDashboard",
                            "selectedSidebarTab",
                            "primarySourceIDHex",
                            "primarySplitRatio",
                            "viewerZoom",
                            "hudOcrEnabled",
                            "viewerVerticalMode",
                            "masterLUTEnabled",
                            "masterLUTPath",
                            "masterLUTStrength",
                            "masterLUTApplyToRecording",
                            "masterLUTBookmarkData",
                            "nleDeliveryProjectSettings",
                            "cloudDeliveryProjectSettings"}) {
        EXPECT_TRUE(encoded->contains(key)) << key;
    }
    EXPECT_EQ(encoded->size(), 28u);
    EXPECT_EQ((*encoded)["savedAt"], 788918400.5);
    EXPECT_EQ((*encoded)["masterLUTBookmarkData"], "Ym9va21hcms=");
    EXPECT_EQ(decoded(*encoded), original);
    // Through the indented text the writer stores, too.
    auto reparsed = qm_settings_json::parse(qm_settings_json::dumpIndented(*encoded).value());
    ASSERT_TRUE(reparsed.hasValue());
    EXPECT_EQ(decoded(*reparsed), original);
}

TEST(QMConfiguration, AbsentOptionalsStayAbsentAndTheVersionIsAlwaysWritten) {
    const QMConfiguration original = decoded(minimalDocument());
    auto encoded = toJSON(original);
    ASSERT_TRUE(encoded.hasValue());
    for (const char* key : {"sceneList", "masterLUTBookmarkData", "nleDeliveryProjectSettings",
                            "cloudDeliveryProjectSettings"}) {
        EXPECT_FALSE(encoded->contains(key)) << key;
    }
    EXPECT_EQ((*encoded)["schemaVersion"], 9);
    EXPECT_EQ(decoded(*encoded), original);

    // Encoding stores what it holds, a newer version included.
    QMConfiguration newer = original;
    newer.schemaVersion = 12;
    EXPECT_EQ((*toJSON(newer))["schemaVersion"], 12);
}

TEST(QMConfiguration, SevenRequiredMembersAloneDecodeWithDefaults) {
    const QMConfiguration c = decoded(minimalDocument());
    EXPECT_EQ(c.schemaVersion, 9);
    EXPECT_EQ(c.name, "Empty");
    EXPECT_EQ(c.slate, SavedSlate());
    EXPECT_EQ(c.overlayPrefs, SavedOverlayPrefs());
    EXPECT_FALSE(c.sceneList);
    EXPECT_TRUE(c.showSidebar);
    EXPECT_FALSE(c.showInspector);
    EXPECT_TRUE(c.showSlateStrip);
    EXPECT_TRUE(c.showLiveToolsPanel);
    EXPECT_TRUE(c.showSystemDashboard);
    EXPECT_EQ(c.selectedSidebarTab, "sources");
    EXPECT_EQ(c.primarySourceIDHex, "");
    EXPECT_EQ(c.primarySplitRatio, 0.75);
    EXPECT_EQ(c.viewerZoom, 1.0);
    EXPECT_TRUE(c.hudOcrEnabled);
    EXPECT_EQ(c.viewerVerticalMode, "off");
    EXPECT_TRUE(c.masterLUTEnabled);
    EXPECT_EQ(c.masterLUTPath, "");
    EXPECT_EQ(c.masterLUTStrength, 1.0);
    EXPECT_FALSE(c.masterLUTApplyToRecording);
    EXPECT_FALSE(c.masterLUTBookmarkData);
    EXPECT_FALSE(c.nleDeliveryProjectSettings);
    EXPECT_FALSE(c.cloudDeliveryProjectSettings);
}

TEST(QMConfiguration, NullOptionalMembersReadAsTheirDefaults) {
    QMJSON json = minimalDocument();
    for (const char* key : {"slate", "sceneList", "showSidebar", "showInspector", "selectedSidebarTab",
                            "primarySplitRatio", "viewerZoom", "masterLUTStrength", "masterLUTBookmarkData",
                            "nleDeliveryProjectSettings", "cloudDeliveryProjectSettings"}) {
        json[key] = nullptr;
    }
    EXPECT_EQ(decoded(json), decoded(minimalDocument()));
}

TEST(QMConfiguration, MissingRequiredMembersFailNamingTheMember) {
    EXPECT_EQ(recordError(refusal(QMJSON::object())),
              (SavedRecordDecodingError{Kind::keyNotFound, "savedAt"}));
    for (const char* key :
         {"savedAt", "name", "sources", "destinations", "viewerLayout", "gangMode", "overlayPrefs"}) {
        QMJSON missing = minimalDocument();
        missing.erase(key);
        EXPECT_EQ(recordError(refusal(missing)), (SavedRecordDecodingError{Kind::keyNotFound, key})) << key;
        QMJSON null = minimalDocument();
        null[key] = nullptr;
        EXPECT_EQ(recordError(refusal(null)), (SavedRecordDecodingError{Kind::valueNotFound, key})) << key;
    }
}

TEST(QMConfiguration, WronglyTypedMembersFailRequiredOrNot) {
    struct Case {
        const char* patch;
        SavedRecordDecodingError expected;
    };
    const Case cases[] = {
        {R"({"savedAt": "yesterday"})", {Kind::typeMismatch, "savedAt"}},
        {R"({"name": 7})", {Kind::typeMismatch, "name"}},
        {R"({"sources": {}})", {Kind::typeMismatch, "sources"}},
        {R"({"sources": [[]]})", {Kind::typeMismatch, "sources[0]"}},
        {R"({"destinations": "all"})", {Kind::typeMismatch, "destinations"}},
        {R"({"viewerLayout": false})", {Kind::typeMismatch, "viewerLayout"}},
        {R"({"gangMode": []})", {Kind::typeMismatch, "gangMode"}},
        {R"({"overlayPrefs": 1})", {Kind::typeMismatch, "overlayPrefs"}},
        {R"({"overlayPrefs": {"timecode": "always"}})", {Kind::typeMismatch, "overlayPrefs.timecode"}},
        {R"({"slate": {"take": "four"}})", {Kind::typeMismatch, "slate.take"}},
        {R"({"sceneList": {"scenes": 3, "characters": []}})", {Kind::typeMismatch, "sceneList.scenes"}},
        {R"({"showSidebar": "yes"})", {Kind::typeMismatch, "showSidebar"}},
        {R"({"selectedSidebarTab": 1})", {Kind::typeMismatch, "selectedSidebarTab"}},
        {R"({"primarySplitRatio": "0.5"})", {Kind::typeMismatch, "primarySplitRatio"}},
        {R"({"viewerZoom": true})", {Kind::typeMismatch, "viewerZoom"}},
        {R"({"masterLUTBookmarkData": 12})", {Kind::typeMismatch, "masterLUTBookmarkData"}},
        {R"({"masterLUTBookmarkData": "%%%"})", {Kind::dataCorrupted, "masterLUTBookmarkData"}},
        {R"({"schemaVersion": "9"})", {Kind::typeMismatch, "schemaVersion"}},
        {R"({"schemaVersion": 1e300})", {Kind::dataCorrupted, "schemaVersion"}},
    };
    for (const Case& c : cases) {
        const auto error = recordError(refusal(with(minimalDocument(), c.patch)));
        EXPECT_EQ(error.codingPath, c.expected.codingPath) << c.patch;
        EXPECT_EQ(error.kind, c.expected.kind) << c.patch;
    }
    EXPECT_EQ(recordError(refusal(QMJSON::array())), (SavedRecordDecodingError{Kind::typeMismatch, ""}));
}

TEST(QMConfiguration, AFailingRecordFailsTheDocumentWithItsPath) {
    QMJSON json = fixture("configuration-v9.json");
    json["sources"][1]["metadata"]["fps"] = "fast";
    EXPECT_EQ(recordError(refusal(json)).codingPath, "sources[1].metadata.fps");

    json = fixture("configuration-v9.json");
    json["sources"][0].erase("displayName");
    EXPECT_EQ(recordError(refusal(json)),
              (SavedRecordDecodingError{Kind::keyNotFound, "sources[0].displayName"}));

    json = fixture("configuration-v9.json");
    json["sources"][1] = nullptr;
    EXPECT_EQ(recordError(refusal(json)), (SavedRecordDecodingError{Kind::valueNotFound, "sources[1]"}));

    json = fixture("configuration-v9.json");
    json["destinations"][2]["isEnabled"] = "on";
    const auto error = refusal(json);
    const auto* destination = std::get_if<SavedDestinationDecodingError>(&error.reason);
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->coding.codingPath, "destinations[2].isEnabled");

    json = fixture("configuration-v9.json");
    json["nleDeliveryProjectSettings"].erase("name");
    EXPECT_EQ(recordError(refusal(json)),
              (SavedRecordDecodingError{Kind::keyNotFound, "nleDeliveryProjectSettings.name"}));

    json = fixture("configuration-v9.json");
    json["cloudDeliveryProjectSettings"]["paused"] = "no";
    EXPECT_EQ(recordError(refusal(json)),
              (SavedRecordDecodingError{Kind::typeMismatch, "cloudDeliveryProjectSettings.paused"}));

    json = fixture("configuration-v9.json");
    json["sceneList"]["scenes"][0]["id"] = "not a uuid";
    EXPECT_EQ(recordError(refusal(json)),
              (SavedRecordDecodingError{Kind::dataCorrupted, "sceneList.scenes[0].id"}));
}

TEST(QMConfiguration, UnknownMembersAreIgnored) {
    EXPECT_EQ(decoded(with(minimalDocument(), R"({"futureFeature": {"x": [1, 2]}, "legacyFlag": true})")),
              decoded(minimalDocument()));
}

TEST(QMConfiguration, DeliverySettingsThatFailTheirStorageCheckFailTheDocument) {
    QMJSON nle = fixture("configuration-v9.json");
    nle["nleDeliveryProjectSettings"]["name"] = std::string(300, 'n');
    const auto nleError = refusal(nle);
    EXPECT_TRUE(std::holds_alternative<NLEDeliveryProjectSettings::ValidationError>(nleError.reason))
        << nleError.description();

    QMJSON cloud = fixture("configuration-v9.json");
    cloud["cloudDeliveryProjectSettings"]["bandwidthLimitBytesPerSecond"] = 1;
    const auto cloudError = refusal(cloud);
    ASSERT_TRUE(std::holds_alternative<CloudDeliveryError>(cloudError.reason)) << cloudError.description();
    EXPECT_EQ(std::get<CloudDeliveryError>(cloudError.reason), CloudDeliveryError::invalidSettings);
}

TEST(QMConfiguration, EncodingRefusesNumbersJSONCannotHold) {
    QMConfiguration configuration = decoded(minimalDocument());
    configuration.viewerZoom = std::numeric_limits<double>::infinity();
    ASSERT_FALSE(toJSON(configuration).hasValue());
    EXPECT_EQ(toJSON(configuration).error().codingPath, "viewerZoom");

    configuration = decoded(fixture("configuration-v9.json"));
    configuration.sources[1].volume = std::nan("");
    ASSERT_FALSE(toJSON(configuration).hasValue());
    EXPECT_EQ(toJSON(configuration).error().codingPath, "sources[1].volume");
}

TEST(QMConfigurationStorageError, DescriptionsAreFixedTexts) {
    using E = QMConfigurationStorageError;
    const std::pair<E, const char*> cases[] = {
        {E::documentTooLarge(16777216), "Configuration exceeds its 16777216-byte safety limit."},
        {E::unsupportedSchemaVersion(12), "Configuration schema 12 requires a newer version of Mirelvast."},
        {E::schemaVersionBelowReadableFloor(-3),
         "Configuration schema -3 is not a version Mirelvast ever wrote."},
        {E::invalidName(), "Configuration name is invalid."},
        {E::invalidFile(), "Configuration must be a regular app-owned file."},
        {E::invalidDocument(), "Configuration contains invalid or unbounded values."},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(error.description(), text);
        EXPECT_EQ(QMConfigurationDecodingError{error}.description(), text);
    }
}

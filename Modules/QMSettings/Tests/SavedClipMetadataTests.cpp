#include "Take/TakeJSON.h"

#include <QMSettings/Take/SavedClipMetadata.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

SavedClipMetadata decoded(std::string_view text) {
    auto json = qm_settings_json::parse(text);
    EXPECT_TRUE(json) << text;
    auto metadata = fromJSON<SavedClipMetadata>(*json);
    EXPECT_TRUE(metadata) << text;
    return metadata ? *metadata : SavedClipMetadata{};
}

SavedClipMetadata fullRecord() {
    return SavedClipMetadata("12", "4", "A002", 2, "B", false, true, "ARRI", "ALEXA 35", "Dir", "DoP", "Prod",
                             "notes", {"wide", "dusk"}, true, "A002C004_260101_R1AB", 23.976, 800, 5600, -3,
                             172.8, 35.0, 2.8, LensApertureKind::tStop, 0.9, true, true, false, true, true,
                             false, true, false, true, false, true, true,
                             SavedConfirmedFilenameReel{.cameraReel = "A002", .token = "R1AB"});
}

TEST(SavedClipMetadata, GoldenObjectDecodesEveryMember) {
    const SavedClipMetadata metadata = decoded(R"({
        "scene": "12", "shot": "4", "reel": "A002", "reelNumber": 2, "cameraLabel": "B",
        "cameraLabelLocked": false, "userEditedCameraLabel": true, "cameraMake": "ARRI",
        "cameraModel": "ALEXA 35", "director": "Dir", "cinematographer": "DoP", "production": "Prod",
        "notes": "notes", "keywords": ["wide", "dusk"], "isTestClip": true,
        "clipName": "A002C004_260101_R1AB", "fps": 23.976, "iso": 800, "colorTempK": 5600, "tint": -3,
        "shutterAngle": 172.8, "lensFocalMM": 35.0, "lensFStop": 2.8, "lensApertureKind": "tStop",
        "ndOpticalDensity": 0.9, "userEditedClipName": true, "userEditedReel": true, "userEditedScene": false,
        "userEditedTake": true, "userEditedFPS": true, "userEditedISO": false, "userEditedColorTempK": true,
        "userEditedTint": false, "userEditedShutterAngle": true, "userEditedLensFocalMM": false,
        "userEditedLensFStop": true, "userEditedNDOpticalDensity": true, "filenameReelToken": "R1AB",
        "filenameReelTokenCameraReel": "A002", "cameraFPS": 25.0, "v3ValueFieldsPresent": false
    })");
    EXPECT_EQ(metadata, fullRecord());
    EXPECT_TRUE(metadata.v3ValueFieldsPresent);
    EXPECT_TRUE(metadata.cameraLabelLocked);
    ASSERT_TRUE(metadata.confirmedFilenameReel());
    EXPECT_EQ(metadata.confirmedFilenameReel()->cameraReel, "A002");
    EXPECT_EQ(metadata.confirmedFilenameReel()->token, "R1AB");
}

TEST(SavedClipMetadata, EmptyObjectGivesDefaultsWithoutCameraValues) {
    const SavedClipMetadata metadata = decoded("{}");
    SavedClipMetadata expected;
    expected.v3ValueFieldsPresent = false;
    EXPECT_EQ(metadata, expected);
    EXPECT_EQ(metadata.reelNumber, 1);
}

TEST(SavedClipMetadata, ClipNameMemberDecidesV3ValueFields) {
    EXPECT_FALSE(decoded(R"({"fps": 25.0, "iso": 800})").v3ValueFieldsPresent);
    EXPECT_TRUE(decoded(R"({"fps": 25.0, "iso": 800, "clipName": ""})").v3ValueFieldsPresent);
    EXPECT_TRUE(decoded(R"({"clipName": null})").v3ValueFieldsPresent);
}

TEST(SavedClipMetadata, UserEditedCameraLabelLocksTheLabel) {
    EXPECT_TRUE(decoded(R"({"userEditedCameraLabel": true, "cameraLabelLocked": false})").cameraLabelLocked);
    EXPECT_FALSE(
        decoded(R"({"userEditedCameraLabel": false, "cameraLabelLocked": false})").cameraLabelLocked);
    SavedClipMetadata constructed = fullRecord();
    EXPECT_TRUE(constructed.cameraLabelLocked);
}

TEST(SavedClipMetadata, ApertureKindLandsLeniently) {
    struct Case {
        const char* json;
        std::optional<LensApertureKind> expected;
    };
    const Case cases[] = {
        {R"({"lensApertureKind": "tStop"})", LensApertureKind::tStop},
        {R"({"lensApertureKind": "fNumber"})", LensApertureKind::fNumber},
        {R"({"lensApertureKind": "unknown"})", std::nullopt},
        {R"({"lensApertureKind": "TSTOP"})", std::nullopt},
        {R"({"lensApertureKind": null})", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decoded(c.json).lensApertureKind, c.expected) << c.json;
    }
}

TEST(SavedClipMetadata, ConstructionStoresUnknownApertureAsNothing) {
    SavedClipMetadata metadata = fullRecord();
    SavedClipMetadata unknownKind(
        "", "", "", 1, "", false, false, "", "", "", "", "", "", {}, false, "", std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, 2.0, LensApertureKind::unknown, std::nullopt,
        false, false, false, false, false, false, false, false, false, false, false, false, std::nullopt);
    EXPECT_FALSE(unknownKind.lensApertureKind);
    EXPECT_FALSE(unknownKind.filenameReelToken);
    EXPECT_FALSE(unknownKind.filenameReelTokenCameraReel);
    EXPECT_TRUE(unknownKind.v3ValueFieldsPresent);
    EXPECT_EQ(metadata.lensApertureKind, LensApertureKind::tStop);
}

TEST(SavedClipMetadata, WrongFormsFailWithTheirPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    const Case cases[] = {
        {R"({"scene": 1})", "scene"},
        {R"({"reelNumber": "1"})", "reelNumber"},
        {R"({"keywords": "a"})", "keywords"},
        {R"({"keywords": ["a", 2]})", "keywords[1]"},
        {R"({"fps": "25"})", "fps"},
        {R"({"iso": 800.5})", "iso"},
        {R"({"userEditedFPS": 0})", "userEditedFPS"},
        {R"({"filenameReelToken": 1})", "filenameReelToken"},
    };
    for (const Case& c : cases) {
        auto json = qm_settings_json::parse(c.json);
        ASSERT_TRUE(json);
        auto metadata = fromJSON<SavedClipMetadata>(*json, "metadata");
        ASSERT_FALSE(metadata) << c.json;
        EXPECT_EQ(metadata.error().codingPath, std::string("metadata.") + c.path) << c.json;
    }
}

TEST(SavedClipMetadata, EncodingLeavesOutAbsentOptionals) {
    const QMJSON json = toJSON(SavedClipMetadata{}).value();
    for (const char* key :
         {"fps", "iso", "colorTempK", "tint", "shutterAngle", "lensFocalMM", "lensFStop", "lensApertureKind",
          "ndOpticalDensity", "filenameReelToken", "filenameReelTokenCameraReel", "v3ValueFieldsPresent"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    // 16 leading members and 12 guards.
    EXPECT_EQ(json.size(), 28u);
    EXPECT_TRUE(json.contains("clipName"));
}

TEST(SavedClipMetadata, RoundTripKeepsEveryField) {
    for (SavedClipMetadata metadata : {SavedClipMetadata{}, fullRecord()}) {
        auto json = toJSON(metadata);
        ASSERT_TRUE(json);
        auto back = fromJSON<SavedClipMetadata>(*json);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, metadata);
        EXPECT_TRUE(back->v3ValueFieldsPresent);
    }
    SavedClipMetadata legacy = decoded("{}");
    EXPECT_TRUE(fromJSON<SavedClipMetadata>(toJSON(legacy).value())->v3ValueFieldsPresent);
}

TEST(SavedClipMetadata, NonFiniteNumbersCannotBeWritten) {
    SavedClipMetadata metadata;
    metadata.lensFocalMM = std::numeric_limits<double>::infinity();
    auto json = toJSON(metadata);
    ASSERT_FALSE(json);
    EXPECT_EQ(json.error().codingPath, "lensFocalMM");
}

TEST(SavedClipMetadata, ValidV3PersistedValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* label;
        void (*change)(SavedClipMetadata&);
        bool valid;
    };
    static double infinity = inf;
    static double notANumber = nan;
    const Case cases[] = {
        {"defaults", [](SavedClipMetadata&) {}, true},
        {"clip name 1024", [](SavedClipMetadata& m) { m.clipName = std::string(1024, 'x'); }, true},
        {"clip name 1025", [](SavedClipMetadata& m) { m.clipName = std::string(1025, 'x'); }, false},
        // 1,024 characters of two bytes each are still 1,024 characters.
        {"clip name 1024 two-byte",
         [](SavedClipMetadata& m) {
             m.clipName.clear();
             for (int i = 0; i < 1024; ++i)
                 m.clipName += "\xC3\xA9";
         },
         true},
        {"fps infinite", [](SavedClipMetadata& m) { m.fps = infinity; }, false},
        {"shutter NaN", [](SavedClipMetadata& m) { m.shutterAngle = notANumber; }, false},
        {"focal infinite", [](SavedClipMetadata& m) { m.lensFocalMM = -infinity; }, false},
        {"stop NaN", [](SavedClipMetadata& m) { m.lensFStop = notANumber; }, false},
        {"nd 0", [](SavedClipMetadata& m) { m.ndOpticalDensity = 0.0; }, true},
        {"nd 3", [](SavedClipMetadata& m) { m.ndOpticalDensity = 3.0; }, true},
        {"nd 3.1", [](SavedClipMetadata& m) { m.ndOpticalDensity = 3.1; }, false},
        {"nd -0.1", [](SavedClipMetadata& m) { m.ndOpticalDensity = -0.1; }, false},
        {"nd NaN", [](SavedClipMetadata& m) { m.ndOpticalDensity = notANumber; }, false},
        {"iso not examined",
         [](SavedClipMetadata& m) {
             m.iso = -5;
             m.tint = 1LL << 50;
         },
         true},
    };
    for (const Case& c : cases) {
        SavedClipMetadata metadata;
        c.change(metadata);
        EXPECT_EQ(metadata.hasValidV3PersistedValues(), c.valid) << c.label;
    }
}

TEST(SavedClipMetadata, ClearLegacyOrphanedValueGuardsKeepsSlateGuards) {
    SavedClipMetadata metadata = fullRecord();
    metadata.userEditedScene = true;
    metadata.clearLegacyOrphanedValueGuards();
    EXPECT_TRUE(metadata.userEditedReel);
    EXPECT_TRUE(metadata.userEditedScene);
    EXPECT_TRUE(metadata.userEditedTake);
    EXPECT_TRUE(metadata.userEditedCameraLabel);
    for (bool guard : {metadata.userEditedClipName, metadata.userEditedFPS, metadata.userEditedISO,
                       metadata.userEditedColorTempK, metadata.userEditedTint,
                       metadata.userEditedShutterAngle, metadata.userEditedLensFocalMM,
                       metadata.userEditedLensFStop, metadata.userEditedNDOpticalDensity}) {
        EXPECT_FALSE(guard);
    }
}

TEST(SavedClipMetadata, ConfirmedFilenameReelNeedsBothTexts) {
    EXPECT_FALSE(decoded(R"({"filenameReelToken": "R1"})").confirmedFilenameReel());
    EXPECT_FALSE(decoded(R"({"filenameReelTokenCameraReel": "A001"})").confirmedFilenameReel());
    EXPECT_TRUE(decoded(R"({"filenameReelToken": "R1", "filenameReelTokenCameraReel": "A001"})")
                    .confirmedFilenameReel());
}

} // namespace

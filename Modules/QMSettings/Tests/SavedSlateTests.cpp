#include "Slate/SlateJSON.h"

#include <QMSettings/Slate/SavedSlate.h>
#include <gtest/gtest.h>

namespace {

SavedSlate decoded(std::string_view text) {
    auto json = qm_settings_json::parse(text);
    EXPECT_TRUE(json) << text;
    auto slate = fromJSON<SavedSlate>(*json);
    EXPECT_TRUE(slate) << text;
    return slate ? *slate : SavedSlate{};
}

TEST(SavedSlate, EmptyObjectGivesTheDefaults) {
    const SavedSlate slate = decoded("{}");
    EXPECT_EQ(slate.scene, "01");
    EXPECT_EQ(slate.shot, "01");
    EXPECT_EQ(slate.take, 1);
    EXPECT_EQ(slate.reel, "A001");
    EXPECT_EQ(slate.cameraMake, "ARRI");
    EXPECT_EQ(slate.cameraModel, "ALEXA Mini LF");
    EXPECT_TRUE(slate.autoIncrementTake);
    EXPECT_FALSE(slate.applyCutChangesToCurrentRecording);
    EXPECT_FALSE(slate.applyDetectedClipNameToCurrentRecordingFilename);
    EXPECT_EQ(slate.mode, "standard");
    EXPECT_EQ(slate.episode, "");
    EXPECT_EQ(slate.counterWidth, "01");
    EXPECT_EQ(slate.testClipCounter, 1);
    EXPECT_EQ(slate, SavedSlate{});
}

TEST(SavedSlate, GoldenObjectDecodesEveryMember) {
    const SavedSlate slate = decoded(R"({
        "scene": "12A", "shot": "3", "take": 7, "reel": "B002", "cameraMake": "Sony",
        "cameraModel": "VENICE 2", "autoIncrementTake": false, "applyCutChangesToCurrentRecording": true,
        "applyDetectedClipNameToCurrentRecordingFilename": true, "mode": "episodic", "episode": "104",
        "counterWidth": "A", "testClipCounter": 5, "cameraLabel": "ignored"
    })");
    SavedSlate expected("12A", "3", 7, "B002", "Sony", "VENICE 2", false, true, true, "episodic", "104", 5);
    expected.counterWidth = "A";
    EXPECT_EQ(slate, expected);
}

TEST(SavedSlate, UnknownModeTextIsKept) {
    EXPECT_EQ(decoded(R"({"mode": "noSuchMode", "counterWidth": "zz"})").mode, "noSuchMode");
    EXPECT_EQ(decoded(R"({"counterWidth": "zz"})").counterWidth, "zz");
}

TEST(SavedSlate, NullMembersGiveTheDefaults) {
    EXPECT_EQ(decoded(R"({"scene": null, "take": null, "mode": null})"), SavedSlate{});
}

TEST(SavedSlate, WrongFormsFailWithTheMemberPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    const Case cases[] = {
        {R"({"take": "3"})", "take"},
        {R"({"take": 1.5})", "take"},
        {R"({"take": 1e30})", "take"},
        {R"({"scene": 1})", "scene"},
        {R"({"autoIncrementTake": 1})", "autoIncrementTake"},
        {R"({"episode": [], "counterWidth": 4})", "counterWidth"},
        {R"({"testClipCounter": {}})", "testClipCounter"},
    };
    for (const Case& c : cases) {
        auto json = qm_settings_json::parse(c.json);
        ASSERT_TRUE(json);
        auto slate = fromJSON<SavedSlate>(*json);
        ASSERT_FALSE(slate) << c.json;
        EXPECT_EQ(slate.error().codingPath, c.path) << c.json;
    }
    auto text = qm_settings_json::parse(R"({"take": "3"})");
    EXPECT_EQ(fromJSON<SavedSlate>(*text).error().kind, SavedRecordDecodingError::Kind::typeMismatch);
}

TEST(SavedSlate, NonObjectFails) {
    for (const char* text : {"[]", "1", "\"slate\"", "null"}) {
        auto json = qm_settings_json::parse(text);
        ASSERT_TRUE(json);
        EXPECT_FALSE(fromJSON<SavedSlate>(*json)) << text;
    }
}

TEST(SavedSlate, TwelveValueInitialiserAlwaysGivesTwoDigitCounter) {
    const SavedSlate slate("1", "2", 3, "R", "Make", "Model", true, false, false, "slate", "E", 9);
    EXPECT_EQ(slate.counterWidth, "01");
    EXPECT_EQ(slate.mode, "slate");
    EXPECT_EQ(slate.testClipCounter, 9);
}

TEST(SavedSlate, RoundTripWritesAllThirteenMembers) {
    SavedSlate slate("9", "9B", 42, "C003", "RED", "V-RAPTOR", false, true, false, "documentary", "ep", 77);
    slate.counterWidth = "0001";
    const QMJSON json = toJSON(slate);
    EXPECT_EQ(json.size(), 13u);
    EXPECT_EQ(json["counterWidth"], "0001");
    auto back = fromJSON<SavedSlate>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, slate);
    EXPECT_EQ(fromJSON<SavedSlate>(toJSON(SavedSlate{})).value(), SavedSlate{});
}

} // namespace

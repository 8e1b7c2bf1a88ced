#include "Viewer/ViewerJSON.h"

#include <QMSettings/Viewer/SavedOverlayPrefs.h>
#include <gtest/gtest.h>

namespace {

QMExpected<SavedOverlayPrefs, SavedRecordDecodingError> decode(std::string_view text) {
    auto json = qm_settings_json::parse(text);
    EXPECT_TRUE(json) << text;
    return fromJSON<SavedOverlayPrefs>(*json);
}

TEST(SavedOverlayPrefs, EmptyObjectGivesAlwaysAndBothIndicatorsOn) {
    auto prefs = decode("{}");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->timecode, 2);
    EXPECT_EQ(prefs->vuMeter, 2);
    EXPECT_EQ(prefs->infoTags, 2);
    EXPECT_TRUE(prefs->showRecording);
    EXPECT_TRUE(prefs->showRecordFlag());
}

TEST(SavedOverlayPrefs, GoldenObjectDecodesAndAppliesWithClamp) {
    auto prefs = decode(
        R"({"timecode": 0, "vuMeter": 7, "infoTags": 1, "showRecording": false, "showRecordFlag": false})");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->vuMeter, 7);
    // A decoded false stays in the record but never reaches the live switch.
    EXPECT_FALSE(prefs->showRecordFlag());
    ViewerOverlayPrefs live(OverlayDisplay::always, OverlayDisplay::off, OverlayDisplay::always, true, true);
    prefs->apply(live);
    EXPECT_EQ(live.timecode, OverlayDisplay::off);
    EXPECT_EQ(live.vuMeter, OverlayDisplay::always);
    EXPECT_EQ(live.infoTags, OverlayDisplay::onHover);
    EXPECT_FALSE(live.showRecording);
    EXPECT_TRUE(live.showRecordFlag());
}

TEST(SavedOverlayPrefs, OutOfRangeNumbersApplyAsAlways) {
    for (std::int64_t raw : {-1LL, 3LL, 7LL, 1LL << 40}) {
        SavedOverlayPrefs prefs;
        prefs.timecode = raw;
        ViewerOverlayPrefs live(OverlayDisplay::off, OverlayDisplay::off, OverlayDisplay::off, true, true);
        prefs.apply(live);
        EXPECT_EQ(live.timecode, OverlayDisplay::always) << raw;
    }
}

TEST(SavedOverlayPrefs, LiveRecordFlagOffIsSavedOn) {
    ViewerOverlayPrefs live(OverlayDisplay::onHover, OverlayDisplay::off, OverlayDisplay::always, false,
                            false);
    const SavedOverlayPrefs prefs(live);
    EXPECT_EQ(prefs.timecode, 1);
    EXPECT_EQ(prefs.vuMeter, 0);
    EXPECT_EQ(prefs.infoTags, 2);
    EXPECT_FALSE(prefs.showRecording);
    EXPECT_TRUE(prefs.showRecordFlag());
    EXPECT_EQ(toJSON(prefs)["showRecordFlag"], true);
}

TEST(SavedOverlayPrefs, AssigningFalseStoresTrue) {
    auto prefs = decode(R"({"showRecordFlag": false})");
    ASSERT_TRUE(prefs);
    prefs->setShowRecordFlag(false);
    EXPECT_TRUE(prefs->showRecordFlag());
}

TEST(SavedOverlayPrefs, RoundTripWritesFiveMembers) {
    auto prefs = decode(R"({"timecode": 0, "vuMeter": 9, "infoTags": 1, "showRecording": false})");
    ASSERT_TRUE(prefs);
    const QMJSON json = toJSON(*prefs);
    EXPECT_EQ(json.size(), 5u);
    auto back = fromJSON<SavedOverlayPrefs>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *prefs);
}

TEST(SavedOverlayPrefs, WrongFormsFail) {
    for (const char* text : {R"({"timecode": "2"})", R"({"vuMeter": 1.5})", R"({"showRecording": 1})",
                             R"({"showRecordFlag": "no"})", "[]"}) {
        EXPECT_FALSE(decode(text)) << text;
    }
}

} // namespace

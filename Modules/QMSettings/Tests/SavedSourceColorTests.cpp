#include "SavedSourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace saved_source_test_support;
using Kind = SavedRecordDecodingError::Kind;

TEST(SavedSourceColor, MissingMembersGiveIdentityGrade) {
    const SavedSource source = decodedWith(QMJSON::object());
    EXPECT_EQ(source.inputColorSpace, "rec709");
    EXPECT_FALSE(source.acesLiveMonitoring);
    EXPECT_EQ(source.signalInterpretation, "auto");
    EXPECT_EQ(source.automaticSignalFallback, "rec709SDR");
    EXPECT_EQ(source.previewDisplayMode, 0);
    EXPECT_EQ(source.lutPath, "");
    EXPECT_FALSE(source.lutBookmarkData);
    EXPECT_FALSE(source.lutApplyToRecording);
    EXPECT_DOUBLE_EQ(source.lutStrength, 1.0);
    EXPECT_FALSE(source.lutBypassMaster);
    EXPECT_FALSE(source.cdlEnabled);
    EXPECT_EQ(source.cdlSlope, (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_EQ(source.cdlOffset, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(source.cdlPower, (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_EQ(source.cdlLift, (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_DOUBLE_EQ(source.cdlSaturation, 1.0);
    EXPECT_EQ(source.cdlProcessingStyle, CDLProcessingStyle::legacy);
    EXPECT_DOUBLE_EQ(source.cdlAmount, 1.0);
    EXPECT_FALSE(source.cdlApplyToRecording);
    EXPECT_FALSE(source.advancedColorEnabled);
    EXPECT_FALSE(source.advancedColorGraphData);
    EXPECT_FALSE(source.advancedColorApplyToRecording);
}

TEST(SavedSourceColor, ProcessingStyleAcceptsOnlyItsThreeCodes) {
    EXPECT_EQ(decodedWith({{"cdlProcessingStyle", 2}}).cdlProcessingStyle, CDLProcessingStyle::ascNoClamp);
    EXPECT_EQ(decodedWith({{"cdlProcessingStyle", 1}}).cdlProcessingStyle, CDLProcessingStyle::ascFwd);
    EXPECT_EQ(decodedWith({{"cdlProcessingStyle", nullptr}}).cdlProcessingStyle, CDLProcessingStyle::legacy);
    for (const QMJSON& stored : {QMJSON(3), QMJSON(1.5), QMJSON(-1)}) {
        auto source = fromJSON<SavedSource>(withMembers({{"cdlProcessingStyle", stored}}));
        ASSERT_FALSE(source) << stored.dump();
        EXPECT_EQ(source.error(), (SavedRecordDecodingError{Kind::dataCorrupted, "cdlProcessingStyle"}));
    }
    auto text = fromJSON<SavedSource>(withMembers({{"cdlProcessingStyle", "legacy"}}));
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind, Kind::typeMismatch);
}

TEST(SavedSourceColor, ACESMonitoringNeedsAllFourTexts) {
    const QMJSON complete = {
        {"version", "2.0"}, {"inputEncoding", "ACEScct"}, {"outputDisplay", "P3-D65"}, {"outputView", "SDR"}};
    const SavedSource source = decodedWith({{"acesLiveMonitoring", complete}});
    ASSERT_TRUE(source.acesLiveMonitoring);
    EXPECT_EQ(source.acesLiveMonitoring->outputView, "SDR");
    EXPECT_EQ(toJSON(source).value()["acesLiveMonitoring"], complete);

    QMJSON partial = complete;
    partial.erase("outputView");
    auto failed = fromJSON<SavedSource>(withMembers({{"acesLiveMonitoring", partial}}));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().codingPath, "acesLiveMonitoring");

    EXPECT_FALSE(toJSON(decodedWith(QMJSON::object())).value().contains("acesLiveMonitoring"));
}

TEST(SavedSourceColor, OpaqueBytesAreBase64) {
    auto failed = fromJSON<SavedSource>(withMembers({{"advancedColorGraphData", "not base64!"}}));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (SavedRecordDecodingError{Kind::dataCorrupted, "advancedColorGraphData"}));
    auto number = fromJSON<SavedSource>(withMembers({{"lutBookmarkData", 12}}));
    ASSERT_FALSE(number);
    EXPECT_EQ(number.error().kind, Kind::typeMismatch);

    const SavedSource source = decodedWith({{"advancedColorGraphData", "AAEC/w=="}, {"lutBookmarkData", ""}});
    EXPECT_EQ(source.advancedColorGraphData, (std::vector<std::uint8_t>{0x00, 0x01, 0x02, 0xFF}));
    EXPECT_EQ(source.lutBookmarkData, std::vector<std::uint8_t>{});
    const QMJSON json = toJSON(source).value();
    EXPECT_EQ(json["advancedColorGraphData"], "AAEC/w==");
    EXPECT_EQ(json["lutBookmarkData"], "");
}

TEST(SavedSourceColor, ListsKeepTheirLength) {
    const SavedSource source =
        decodedWith({{"cdlSlope", {1.0, 2.0, 3.0, 4.0}}, {"cdlLift", QMJSON::array()}});
    EXPECT_EQ(source.cdlSlope.size(), 4u);
    EXPECT_TRUE(source.cdlLift.empty());
    const QMJSON json = toJSON(source).value();
    EXPECT_EQ(json["cdlSlope"].size(), 4u);
    EXPECT_EQ(fromJSON<SavedSource>(json).value(), source);
    auto bad = fromJSON<SavedSource>(withMembers({{"cdlPower", {1.0, "x", 1.0}}}));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().codingPath, "cdlPower[1]");
}

TEST(SavedSourceColor, EmptyLUTPathIsStillWritten) {
    const QMJSON json = toJSON(decodedWith(QMJSON::object())).value();
    ASSERT_TRUE(json.contains("lutPath"));
    EXPECT_EQ(json["lutPath"], "");
    EXPECT_FALSE(json.contains("lutBookmarkData"));
    EXPECT_EQ(json["cdlProcessingStyle"], 0);
}

} // namespace

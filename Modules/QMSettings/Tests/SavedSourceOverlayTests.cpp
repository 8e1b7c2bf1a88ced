#include "SavedSourceTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace saved_source_test_support;

TEST(SavedSourceOverlay, MissingMembersGiveViewingDefaults) {
    const SavedSource source = decodedWith(QMJSON::object());
    EXPECT_TRUE(source.overlayEnabled);
    EXPECT_FALSE(source.overlayShowCenterCross);
    EXPECT_EQ(source.overlayGridMode, "off");
    EXPECT_EQ(source.overlayLetterboxRatio, "off");
    EXPECT_EQ(source.overlayRotation, 0);
    EXPECT_FALSE(source.overlayFlipH);
    EXPECT_FALSE(source.overlayFlipV);
    EXPECT_FALSE(source.overlayMetadataPinned);
    EXPECT_DOUBLE_EQ(source.overlayMetadataStrip, 0.05);
    EXPECT_FALSE(source.overlayApplyToRecording);
    EXPECT_DOUBLE_EQ(source.overlayScale, 1.0);
    EXPECT_FALSE(source.overlayAutoDetectFrame);
    EXPECT_FALSE(source.fullGateEnabled);
    EXPECT_DOUBLE_EQ(source.fullGateHudLeft, 0.03);
    EXPECT_DOUBLE_EQ(source.fullGateHudRight, 0.03);
    EXPECT_DOUBLE_EQ(source.fullGateHudTop, 0.08);
    EXPECT_DOUBLE_EQ(source.fullGateHudBottom, 0.08);
    EXPECT_FALSE(source.fullGatePreviewEnabled);
    EXPECT_EQ(source.monitorAssistMode, 0);
    EXPECT_DOUBLE_EQ(source.falseColorOpacity, 0.9);
    EXPECT_TRUE(source.falseColorIgnoreLook);
    EXPECT_DOUBLE_EQ(source.zebraIRE, 0.95);
    EXPECT_DOUBLE_EQ(source.peakThreshold, 0.08);
    EXPECT_EQ(source.peakColor, 0);
}

TEST(SavedSourceOverlay, MonitorAssistScalarsAreClampedWhenRead) {
    struct Case {
        const char* member;
        double stored;
        double expected;
        double SavedSource::*field;
    };
    const Case cases[] = {
        {"falseColorOpacity", 0.2, 0.6, &SavedSource::falseColorOpacity},
        {"falseColorOpacity", 1.5, 1.0, &SavedSource::falseColorOpacity},
        {"falseColorOpacity", 0.75, 0.75, &SavedSource::falseColorOpacity},
        {"zebraIRE", 0.3, 0.5, &SavedSource::zebraIRE},
        {"zebraIRE", 1.2, 1.0, &SavedSource::zebraIRE},
        {"zebraIRE", 0.8, 0.8, &SavedSource::zebraIRE},
        {"peakThreshold", 0.5, 0.4, &SavedSource::peakThreshold},
        {"peakThreshold", 0.001, 0.01, &SavedSource::peakThreshold},
        {"peakThreshold", 0.2, 0.2, &SavedSource::peakThreshold},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(decodedWith({{c.member, c.stored}}).*(c.field), c.expected)
            << c.member << " " << c.stored;
    }
}

TEST(SavedSourceOverlay, OutOfRangeValuesAreWrittenAsSetAndClampedOnlyWhenRead) {
    SavedSource source = decodedWith(QMJSON::object());
    source.zebraIRE = 0.1;
    source.falseColorOpacity = std::numeric_limits<double>::max();
    const QMJSON json = toJSON(source).value();
    EXPECT_EQ(json["zebraIRE"], 0.1);
    const SavedSource back = fromJSON<SavedSource>(json).value();
    EXPECT_DOUBLE_EQ(back.zebraIRE, 0.5);
    EXPECT_DOUBLE_EQ(back.falseColorOpacity, 1.0);
}

TEST(SavedSourceOverlay, OtherViewingValuesAreStoredAsRead) {
    const SavedSource source = decodedWith({{"overlayRotation", 45},
                                            {"overlayGridMode", "golden"},
                                            {"fullGateHudTop", 0.9},
                                            {"overlayScale", -3.0},
                                            {"overlayMetadataStrip", 7.0}});
    EXPECT_EQ(source.overlayRotation, 45);
    EXPECT_EQ(source.overlayGridMode, "golden");
    EXPECT_DOUBLE_EQ(source.fullGateHudTop, 0.9);
    EXPECT_DOUBLE_EQ(source.overlayScale, -3.0);
    EXPECT_DOUBLE_EQ(source.overlayMetadataStrip, 7.0);
    const QMJSON json = toJSON(source).value();
    EXPECT_EQ(json["overlayRotation"], 45);
    EXPECT_EQ(json["overlayGridMode"], "golden");
}

TEST(SavedSourceOverlay, WrongFormsFail) {
    for (const QMJSON& extra :
         {QMJSON{{"overlayEnabled", 1}}, QMJSON{{"overlayRotation", 45.5}}, QMJSON{{"zebraIRE", "0.9"}},
          QMJSON{{"peakColor", "red"}}, QMJSON{{"fullGateHudLeft", false}}}) {
        auto source = fromJSON<SavedSource>(withMembers(extra));
        ASSERT_FALSE(source) << extra.dump();
        EXPECT_EQ(source.error().codingPath, extra.begin().key());
    }
}

} // namespace

#include "SavedSourceTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace saved_source_test_support;
using Kind = SavedRecordDecodingError::Kind;

TEST(SavedSourceComposite, MissingMembersGiveCompositeAndMaskOff) {
    const SavedSource s = decodedWith(QMJSON::object());
    EXPECT_EQ(s.compositeMode, 0);
    EXPECT_DOUBLE_EQ(s.compositeOpacity, 0.5);
    EXPECT_DOUBLE_EQ(s.compositeWipe, 0.5);
    EXPECT_DOUBLE_EQ(s.compositeWipeAngle, 0.0);
    EXPECT_DOUBLE_EQ(s.compositeWipeFeather, 0.0);
    EXPECT_DOUBLE_EQ(s.compositeDiffGain, 0.5);
    EXPECT_FALSE(s.compositeKeyInvert);
    EXPECT_DOUBLE_EQ(s.compositeKeyChoke, 0.0);
    EXPECT_FALSE(s.compositeShowMatte);
    EXPECT_EQ(s.compositeBlendMode, 0);
    EXPECT_DOUBLE_EQ(s.compositePlateOffsetX, 0.0);
    EXPECT_DOUBLE_EQ(s.compositePlateOffsetY, 0.0);
    EXPECT_DOUBLE_EQ(s.compositePlateScale, 1.0);
    EXPECT_FALSE(s.compositeKeyEnabled);
    EXPECT_EQ(s.compositeKeyType, 0);
    EXPECT_EQ(s.compositeKeyColor, (std::vector<double>{0.0, 0.8, 0.2}));
    EXPECT_DOUBLE_EQ(s.compositeKeySimilarity, 0.22);
    EXPECT_DOUBLE_EQ(s.compositeKeySmoothness, 0.1);
    EXPECT_DOUBLE_EQ(s.compositeKeySpill, 0.5);
    EXPECT_DOUBLE_EQ(s.compositeMatteBlack, 0.0);
    EXPECT_DOUBLE_EQ(s.compositeMatteWhite, 1.0);
    EXPECT_FALSE(s.compositePlateFG);
    EXPECT_FALSE(s.compositeKeyTargetPlate);
    EXPECT_FALSE(s.compositeApplyToRecording);
    EXPECT_FALSE(s.maskEnabled);
    EXPECT_EQ(s.maskShape, 0);
    EXPECT_DOUBLE_EQ(s.maskCenterX, 0.5);
    EXPECT_DOUBLE_EQ(s.maskCenterY, 0.5);
    EXPECT_DOUBLE_EQ(s.maskRadiusX, 0.3);
    EXPECT_DOUBLE_EQ(s.maskRadiusY, 0.3);
    EXPECT_DOUBLE_EQ(s.maskRotation, 0.0);
    EXPECT_DOUBLE_EQ(s.maskFeather, 0.05);
    EXPECT_FALSE(s.maskInvert);
}

TEST(SavedSourceComposite, ValuesAreStoredAndWrittenUnchanged) {
    const SavedSource source = decodedWith(
        {{"maskRotation", 400.0}, {"compositeMode", 99}, {"compositeKeyColor", {1.0, 0.0, 0.0, 0.5}}});
    EXPECT_DOUBLE_EQ(source.maskRotation, 400.0);
    EXPECT_EQ(source.compositeMode, 99);
    EXPECT_EQ(source.compositeKeyColor.size(), 4u);
    const QMJSON json = toJSON(source).value();
    EXPECT_EQ(json["maskRotation"], 400.0);
    EXPECT_EQ(fromJSON<SavedSource>(json).value(), source);
}

TEST(SavedSourceComposite, WrongFormsFail) {
    struct Case {
        QMJSON extra;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {{{"compositeKeyColor", {0.0, "green", 0.2}}}, Kind::typeMismatch, "compositeKeyColor[1]"},
        {{{"compositeKeyEnabled", 1}}, Kind::typeMismatch, "compositeKeyEnabled"},
        {{{"maskShape", 0.5}}, Kind::dataCorrupted, "maskShape"},
        {{{"compositeOpacity", "half"}}, Kind::typeMismatch, "compositeOpacity"},
        {{{"compositeKeyColor", {0.0, nullptr, 0.2}}}, Kind::valueNotFound, "compositeKeyColor[1]"},
    };
    for (const Case& c : cases) {
        auto source = fromJSON<SavedSource>(withMembers(c.extra));
        ASSERT_FALSE(source) << c.extra.dump();
        EXPECT_EQ(source.error(), (SavedRecordDecodingError{c.kind, c.path})) << c.extra.dump();
    }
}

} // namespace

#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <gtest/gtest.h>
#include <ostream>

using namespace burn_in_test;

namespace {

struct FontSizeCase {
    std::int32_t width;
    double fontSize;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FontSizeCase& testCase, std::ostream* stream) {
    *stream << "width " << testCase.width;
}

class BurnInFontSizeTest : public testing::TestWithParam<FontSizeCase> {};

TEST_P(BurnInFontSizeTest, FontSizeIsASixtiethOfTheWidthAndAtLeast16) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, GetParam().width, 200);
    ASSERT_TRUE(renderer.drawBurnIn(frame.get(), "00:00:00:00", "", true, false));
    EXPECT_DOUBLE_EQ(renderer.fontSize(), GetParam().fontSize);
}

INSTANTIATE_TEST_SUITE_P(Widths, BurnInFontSizeTest,
                         testing::Values(FontSizeCase{1920, 32}, FontSizeCase{640, 16}, FontSizeCase{960, 16},
                                         FontSizeCase{1200, 20}, FontSizeCase{3840, 64}));

class BurnInFormatTest : public testing::TestWithParam<std::uint32_t> {};

// An 11-character timecode on a 1920 × 1080 frame is a 270 × 48 raster at (20, 1012): its dark
// background changes every pixel of that band and nothing else.
TEST_P(BurnInFormatTest, TimecodeIsBurntIntoItsBandOnly) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(GetParam(), 1920, 1080);
    ASSERT_TRUE(frame);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawBurnIn(frame.get(), "01:02:03:04", "ignored", true, false));
    ASSERT_EQ(renderer.burnInRegions().size(), 1u);
    EXPECT_EQ(renderer.burnInRegions()[0], (BlendRegion{0, 0, 20, 1012, 270, 48}));
    EXPECT_EQ(changedBox(before, *frame), (Box{20, 1012, 290, 1060}));
    for (std::int64_t y = 1012; y < 1060; y += 7) {
        for (std::int64_t x = 20; x < 290; x += 5) {
            EXPECT_NE(pixelAt(before, *frame, x, y), pixelAt(*frame, x, y)) << x << "," << y;
        }
    }
}

// The name line sits 20 pixels from the top right corner. (On 4:2:2 frames the pair partner of its
// first column keeps its luma, and its shared chroma stays neutral over a grey picture.)
TEST_P(BurnInFormatTest, SourceNameIsBurntAtTheTopRight) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(GetParam(), 1920, 1080);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawBurnIn(frame.get(), "", "CAM A", false, true));
    // ⌈32 × 5 × 0.68 + 16⌉ = 125 wide, at 1920 − 125 − 20 = 1775.
    ASSERT_EQ(renderer.burnInRegions().size(), 1u);
    EXPECT_EQ(renderer.burnInRegions()[0], (BlendRegion{0, 0, 1775, 20, 125, 48}));
    EXPECT_EQ(changedBox(before, *frame), (Box{1775, 20, 1900, 68}));
}

TEST_P(BurnInFormatTest, TextPixelsStandOutFromTheBackground) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(GetParam(), 1920, 1080);
    ASSERT_TRUE(renderer.drawBurnIn(frame.get(), "88:88:88:88", "", true, false));
    // The left inset is background only; the glyph area holds brighter text pixels.
    const Pixel background = pixelAt(*frame, 22, 1030);
    int brighter = 0;
    for (std::int64_t y = 1012; y < 1060; ++y) {
        for (std::int64_t x = 28; x < 290; ++x) {
            const Pixel pixel = pixelAt(*frame, x, y);
            const int value = GetParam() == kQMPixelFormatBGRA ? pixel.c : pixel.a;
            const int base = GetParam() == kQMPixelFormatBGRA ? background.c : background.a;
            brighter += value > base + 20 ? 1 : 0;
        }
    }
    EXPECT_GT(brighter, 500);
}

TEST_P(BurnInFormatTest, DifferentTimecodesGiveDifferentRastersAndEqualOnesTheSame) {
    QMBurnInRenderer renderer;
    auto first = makeGreyFrame(GetParam(), 1920, 1080);
    auto second = makeGreyFrame(GetParam(), 1920, 1080);
    auto third = makeGreyFrame(GetParam(), 1920, 1080);
    ASSERT_TRUE(renderer.drawBurnIn(first.get(), "00:00:00:00", "", true, false));
    ASSERT_TRUE(renderer.drawBurnIn(second.get(), "00:00:00:01", "", true, false));
    ASSERT_TRUE(renderer.drawBurnIn(third.get(), "00:00:00:00", "", true, false));
    EXPECT_NE(snapshot(*first), snapshot(*second));
    EXPECT_EQ(snapshot(*first), snapshot(*third));
}

INSTANTIATE_TEST_SUITE_P(Formats, BurnInFormatTest,
                         testing::Values(kQMPixelFormatBGRA, kQMPixelFormat2vuy, kQMPixelFormatV210),
                         [](const testing::TestParamInfo<std::uint32_t>& paramInfo) {
                             return formatName(paramInfo.param);
                         });

TEST(QMBurnInRendererTextTest, BothLinesAreDrawnWhenBothAreAsked) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 1920, 1080);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawBurnIn(frame.get(), "01:00:00:00", "CAM A", true, true));
    EXPECT_NE(pixelAt(before, *frame, 25, 1015), pixelAt(*frame, 25, 1015));
    EXPECT_NE(pixelAt(before, *frame, 1780, 25), pixelAt(*frame, 1780, 25));
    EXPECT_EQ(pixelAt(before, *frame, 960, 540), pixelAt(*frame, 960, 540));
}

TEST(QMBurnInRendererTextTest, NothingRequestedSucceedsWithoutAFrame) {
    QMBurnInRenderer renderer;
    EXPECT_TRUE(renderer.drawBurnIn(nullptr, "", "", false, false));
    auto planar = QMPixelBuffer::create(64, 64, kQMPixelFormatX420);
    EXPECT_TRUE(renderer.drawBurnIn(planar.get(), "00:00:00:00", "A", false, false));
    EXPECT_EQ(renderer.fontSize(), 0.0);
}

struct InvisibleCase {
    const char* name;
    std::string timecode;
    std::string sourceName;
    bool drawTimecode;
    bool drawSourceName;
    bool timecodeBandChanges;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const InvisibleCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class BurnInInvisibleTextTest : public testing::TestWithParam<InvisibleCase> {};

TEST_P(BurnInInvisibleTextTest, TextWithoutAVisibleCharacterFails) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 640, 360);
    const auto before = snapshot(*frame);
    EXPECT_FALSE(renderer.drawBurnIn(frame.get(), GetParam().timecode, GetParam().sourceName,
                                     GetParam().drawTimecode, GetParam().drawSourceName));
    EXPECT_EQ(pixelAt(before, *frame, 25, 320) != pixelAt(*frame, 25, 320), GetParam().timecodeBandChanges);
    // The source-name band stays untouched in every case.
    EXPECT_EQ(pixelAt(before, *frame, 610, 25), pixelAt(*frame, 610, 25));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BurnInInvisibleTextTest,
    testing::Values(InvisibleCase{"SpacesName", "00:00:00:00", "   ", true, true, true},
                    InvisibleCase{"SpacesNameOnly", "", "    ", false, true, false},
                    InvisibleCase{"EmptyTimecode", "", "CAM", true, true, false},
                    InvisibleCase{"ControlTimecode", "\t\n\x7f", "CAM", true, false, false}),
    [](const testing::TestParamInfo<InvisibleCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(QMBurnInRendererTextTest, NonASCIITextCountsAsVisible) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 640, 360);
    EXPECT_TRUE(renderer.drawBurnIn(frame.get(), "", "\xEC\xB9\xB4\xEB\xA9\x94\xEB\x9D\xBC", false, true));
}

TEST(QMBurnInRendererTextTest, RefusesMissingFramesAndOtherFormats) {
    QMBurnInRenderer renderer;
    EXPECT_FALSE(renderer.drawBurnIn(nullptr, "00:00:00:00", "", true, false));
    auto planar = QMPixelBuffer::create(640, 360, kQMPixelFormatX420);
    EXPECT_FALSE(renderer.drawBurnIn(planar.get(), "00:00:00:00", "", true, false));
    auto wide = QMPixelBuffer::create(640, 360, kQMPixelFormatV216);
    EXPECT_FALSE(renderer.drawBurnIn(wide.get(), "00:00:00:00", "", true, false));
}

TEST(QMBurnInRendererTextTest, ShortFramesPutTheTimecodeAtTheTop) {
    QMBurnInRenderer renderer;
    // Size 16: the raster is 24 rows high; 24 + 20 is not less than 40, so the line goes to row 0.
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 640, 40);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawBurnIn(frame.get(), "00:00:00:00", "", true, false));
    ASSERT_EQ(renderer.burnInRegions().size(), 1u);
    EXPECT_EQ(renderer.burnInRegions()[0].dstY, 0u);
    EXPECT_EQ(changedBox(before, *frame).top, 0);
    EXPECT_EQ(changedBox(before, *frame).bottom, 24);
}

TEST(QMBurnInRendererTextTest, NarrowFramesClipTheLineToTheAvailableWidth) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 100, 200);
    ASSERT_TRUE(renderer.drawBurnIn(frame.get(), "00:00:00:00", "A LONG SOURCE NAME", true, true));
    // Source name: 100 − 40 = 60 wide, placed at 100 − 60 − 20.
    ASSERT_EQ(renderer.burnInRegions().size(), 1u);
    EXPECT_EQ(renderer.burnInRegions()[0].width, 60u);
    EXPECT_EQ(renderer.burnInRegions()[0].dstX, 20u);
}

TEST(QMBurnInRendererTextTest, FontIsKeptWhileTheSizeChangesByLessThanATenth) {
    QMBurnInRenderer renderer;
    auto first = makeGreyFrame(kQMPixelFormatBGRA, 1920, 120);
    auto second = makeGreyFrame(kQMPixelFormatBGRA, 1922, 120);
    auto third = makeGreyFrame(kQMPixelFormatBGRA, 1932, 120);
    ASSERT_TRUE(renderer.drawBurnIn(first.get(), "1", "", true, false));
    ASSERT_TRUE(renderer.drawBurnIn(second.get(), "1", "", true, false));
    EXPECT_DOUBLE_EQ(renderer.fontSize(), 32.0);
    ASSERT_TRUE(renderer.drawBurnIn(third.get(), "1", "", true, false));
    EXPECT_DOUBLE_EQ(renderer.fontSize(), 32.2);
}

TEST(QMBurnInRendererTextTest, OverlaysAreDrawnInRec709) {
    QMBurnInRenderer renderer;
    ASSERT_TRUE(renderer.colorSpace().name());
    EXPECT_EQ(*renderer.colorSpace().name(), kQMColorSpaceITUR_709);
}

} // namespace

#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using namespace burn_in_test;

namespace {

bool changedAt(const std::vector<std::uint8_t>& before, const QMPixelBuffer& frame, std::int64_t x,
               std::int64_t y) {
    return pixelAt(before, frame, x, y) != pixelAt(frame, x, y);
}

struct RefusalCase {
    const char* name;
    std::int32_t kind;
    double aspect;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RefusalCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class GuideRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(GuideRefusalTest, RefusesKindsOutsideZeroToThreeAndAspectsThatAreNotFinite) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 64, 64);
    const auto before = snapshot(*frame);
    EXPECT_FALSE(renderer.drawPreviewGuides(frame.get(), GetParam().kind, GetParam().aspect, true));
    EXPECT_EQ(snapshot(*frame), before);
    EXPECT_EQ(renderer.guideRasterBuildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuideRefusalTest,
    testing::Values(RefusalCase{"KindFour", 4, 0}, RefusalCase{"NegativeKind", -1, 0},
                    RefusalCase{"NaNAspect", 1, std::numeric_limits<double>::quiet_NaN()},
                    RefusalCase{"InfiniteAspect", 0, std::numeric_limits<double>::infinity()}),
    [](const testing::TestParamInfo<RefusalCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(QMBurnInRendererGuideTest, NothingToDrawSucceedsWithoutAFrame) {
    QMBurnInRenderer renderer;
    EXPECT_TRUE(renderer.drawPreviewGuides(nullptr, 0, 0, false));
    EXPECT_TRUE(renderer.drawPreviewGuides(nullptr, 0, 0.001, false));
    EXPECT_FALSE(renderer.drawPreviewGuides(nullptr, 1, 0, false));
    EXPECT_FALSE(renderer.drawPreviewGuides(nullptr, 0, 0, true));
    EXPECT_EQ(renderer.guideRasterBuildCount(), 0u);
}

TEST(QMBurnInRendererGuideTest, LetterboxBarsForAWideAspect) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 1920, 1080);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 0, 2.39, false));
    // (1080 − 1920 ÷ 2.39) ÷ 2 ≈ 138.3 rows at the top and at the bottom.
    for (const std::int64_t x : {0, 700, 1919}) {
        EXPECT_TRUE(changedAt(before, *frame, x, 0));
        EXPECT_TRUE(changedAt(before, *frame, x, 137));
        EXPECT_FALSE(changedAt(before, *frame, x, 139));
        EXPECT_FALSE(changedAt(before, *frame, x, 540));
        EXPECT_FALSE(changedAt(before, *frame, x, 940));
        EXPECT_TRUE(changedAt(before, *frame, x, 942));
        EXPECT_TRUE(changedAt(before, *frame, x, 1079));
    }
    // Black at 0.6 over grey 128: 128 × 0.4 = 51.2.
    EXPECT_EQ(pixelAt(*frame, 10, 10), (Pixel{51, 51, 51, 255}));
}

TEST(QMBurnInRendererGuideTest, PillarboxBarsForANarrowAspectAreMergedIntoTwoRegions) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 1920, 1080);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 0, 1.0, false));
    EXPECT_TRUE(changedAt(before, *frame, 419, 500));
    EXPECT_FALSE(changedAt(before, *frame, 420, 500));
    EXPECT_FALSE(changedAt(before, *frame, 1499, 500));
    EXPECT_TRUE(changedAt(before, *frame, 1500, 500));
    EXPECT_EQ(renderer.guideRegions(),
              (std::vector<BlendRegion>{{0, 0, 0, 0, 420, 1080}, {1500, 0, 1500, 0, 420, 1080}}));
}

struct GridCase {
    const char* name;
    std::int32_t kind;
    std::vector<std::pair<std::int64_t, std::int64_t>> painted;
    std::vector<std::pair<std::int64_t, std::int64_t>> clear;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GridCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class GuideGridTest : public testing::TestWithParam<std::tuple<GridCase, std::uint32_t>> {};

TEST_P(GuideGridTest, LinesAreDrawnWhereTheKindSays) {
    const auto& [grid, format] = GetParam();
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(format, 1920, 1080);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), grid.kind, 0, false));
    for (const auto& [x, y] : grid.painted) {
        EXPECT_TRUE(changedAt(before, *frame, x, y)) << x << "," << y;
    }
    for (const auto& [x, y] : grid.clear) {
        EXPECT_FALSE(changedAt(before, *frame, x, y)) << x << "," << y;
    }
    // Thin lines make few rectangles.
    EXPECT_LT(renderer.guideRegions().size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, GuideGridTest,
    testing::Combine(
        testing::Values(GridCase{"Thirds",
                                 1,
                                 {{640, 100}, {1280, 900}, {100, 360}, {1800, 720}},
                                 {{320, 100}, {960, 540}, {100, 200}, {1000, 900}}},
                        GridCase{"Fifths",
                                 2,
                                 {{384, 50}, {768, 50}, {1152, 50}, {1536, 50}, {50, 216}, {50, 864}},
                                 {{960, 540}, {200, 100}, {50, 540}}},
                        GridCase{
                            "Crosshair", 3, {{960, 100}, {100, 540}}, {{640, 100}, {100, 360}, {500, 300}}}),
        testing::Values(kQMPixelFormatBGRA, kQMPixelFormat2vuy, kQMPixelFormatV210)),
    [](const testing::TestParamInfo<std::tuple<GridCase, std::uint32_t>>& paramInfo) {
        return std::string(std::get<0>(paramInfo.param).name) + formatName(std::get<1>(paramInfo.param));
    });

TEST(QMBurnInRendererGuideTest, CentreCrossSpansEightPercentOfTheShorterSide) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 1920, 1080);
    const auto before = snapshot(*frame);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 0, 0, true));
    // m = 0.08 × 1080 = 86.4.
    EXPECT_TRUE(changedAt(before, *frame, 960, 540));
    EXPECT_TRUE(changedAt(before, *frame, 960 + 80, 540));
    EXPECT_TRUE(changedAt(before, *frame, 960 - 80, 540));
    EXPECT_TRUE(changedAt(before, *frame, 960, 540 + 80));
    EXPECT_FALSE(changedAt(before, *frame, 960 + 100, 540));
    EXPECT_FALSE(changedAt(before, *frame, 960, 540 - 100));
    EXPECT_FALSE(changedAt(before, *frame, 1000, 500));
}

TEST(QMBurnInRendererGuideTest, LinesHaveALightCoreOverADarkEdge) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 1920, 1080);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 3, 0, false));
    // The vertical line at 960 covers 959.4…960.6 white and 958.8…961.2 black.
    int brightest = 0;
    int darkest = 255;
    for (std::int64_t x = 957; x <= 962; ++x) {
        brightest = std::max(brightest, pixelAt(*frame, x, 100).c);
        darkest = std::min(darkest, pixelAt(*frame, x, 100).c);
    }
    EXPECT_GT(brightest, 150);
    EXPECT_LT(darkest, 128);
}

TEST(QMBurnInRendererGuideTest, TheRasterIsRebuiltOnlyWhenTheConfigurationOrSizeChanges) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 320, 180);
    auto other = makeGreyFrame(kQMPixelFormatBGRA, 160, 90);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 1, 2.39, true));
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 1, 2.39, true));
    EXPECT_EQ(renderer.guideRasterBuildCount(), 1u);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 1, 2.39, false));
    EXPECT_EQ(renderer.guideRasterBuildCount(), 2u);
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 2, 2.39, false));
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 2, 1.85, false));
    EXPECT_EQ(renderer.guideRasterBuildCount(), 4u);
    ASSERT_TRUE(renderer.drawPreviewGuides(other.get(), 2, 1.85, false));
    EXPECT_EQ(renderer.guideRasterBuildCount(), 5u);
    ASSERT_TRUE(renderer.drawPreviewGuides(other.get(), 2, 1.85, false));
    EXPECT_EQ(renderer.guideRasterBuildCount(), 5u);
}

TEST(QMBurnInRendererGuideTest, RepeatedGuidesBlendTheSameWay) {
    QMBurnInRenderer renderer;
    auto first = makeGreyFrame(kQMPixelFormat2vuy, 640, 360);
    auto second = makeGreyFrame(kQMPixelFormat2vuy, 640, 360);
    ASSERT_TRUE(renderer.drawPreviewGuides(first.get(), 1, 2.0, true));
    ASSERT_TRUE(renderer.drawPreviewGuides(second.get(), 1, 2.0, true));
    EXPECT_EQ(snapshot(*first), snapshot(*second));
}

TEST(QMBurnInRendererGuideTest, GuidesOnAFrameOfAnotherFormatFail) {
    QMBurnInRenderer renderer;
    auto frame = QMPixelBuffer::create(64, 64, kQMPixelFormatV216);
    EXPECT_FALSE(renderer.drawPreviewGuides(frame.get(), 1, 0, false));
}

TEST(QMBurnInRendererGuideTest, AnAspectTooWideForTheFramePaintsNoBars) {
    QMBurnInRenderer renderer;
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 160, 90);
    const auto before = snapshot(*frame);
    // Equal to the frame's own aspect: bars of width 0.
    ASSERT_TRUE(renderer.drawPreviewGuides(frame.get(), 0, 160.0 / 90.0, false));
    EXPECT_TRUE(renderer.guideRegions().empty());
    EXPECT_EQ(snapshot(*frame), before);
}

} // namespace

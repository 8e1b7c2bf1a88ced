#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>
#include <QMColorProcessing/BurnIn/QMBurnInPackedLayout.h>
#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

using namespace burn_in_test;

namespace {

using Overlay = QMBurnInRenderer::OverlayPixel;
using Pair = QMBurnInRenderer::YCbCrPair;

constexpr Overlay kClear{0, 0, 0, 0};
constexpr Overlay kWhite{255, 255, 255, 255};
constexpr Overlay kRed{255, 0, 0, 255};

// A raster of one premultiplied colour.
std::vector<std::uint8_t> solidRaster(std::size_t width, std::size_t height, Overlay color) {
    std::vector<std::uint8_t> raster(width * height * 4);
    for (std::size_t i = 0; i < width * height; ++i) {
        std::copy(color.begin(), color.end(), raster.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
    return raster;
}

struct CompositeCase {
    const char* name;
    bool tenBit;
    Pair input;
    Overlay overlay0;
    Overlay overlay1;
    Pair expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CompositeCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class CompositePairTest : public testing::TestWithParam<CompositeCase> {};

TEST_P(CompositePairTest, CompositesAsRec709VideoRange) {
    const auto& c = GetParam();
    const Pair result =
        c.tenBit ? QMBurnInRenderer::compositeRec709VideoRangeYUV10Pair(c.input.y0, c.input.y1, c.input.cb,
                                                                        c.input.cr, c.overlay0, c.overlay1)
                 : QMBurnInRenderer::compositeRec709VideoRangeYUV8Pair(c.input.y0, c.input.y1, c.input.cb,
                                                                       c.input.cr, c.overlay0, c.overlay1);
    EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CompositePairTest,
    testing::Values(
        CompositeCase{"WhiteOverBlack8", false, {16, 16, 128, 128}, kWhite, kWhite, {235, 235, 128, 128}},
        // Rec.709 red: Y 63, Cb 102, Cr 240.
        CompositeCase{"RedOverBlack8", false, {16, 16, 128, 128}, kRed, kRed, {63, 63, 102, 240}},
        CompositeCase{
            "TransparentKeepsThePair8", false, {40, 200, 90, 170}, kClear, kClear, {40, 200, 90, 170}},
        // The uncovered pixel keeps its luma and brings the incoming chroma into the mean.
        CompositeCase{"OnePixelCovered8", false, {16, 100, 128, 128}, kRed, kClear, {63, 100, 115, 184}},
        // Black at 0.6 (alpha 153) over white: 235 → round(219 × 0.4 + 16) = 104.
        CompositeCase{"ShadeOverWhite8",
                      false,
                      {235, 235, 128, 128},
                      {0, 0, 0, 153},
                      {0, 0, 0, 153},
                      {104, 104, 128, 128}},
        CompositeCase{"WhiteOverBlack10", true, {64, 64, 512, 512}, kWhite, kWhite, {940, 940, 512, 512}},
        CompositeCase{"RedOverBlack10", true, {64, 64, 512, 512}, kRed, kRed, {250, 250, 409, 960}},
        CompositeCase{
            "TransparentKeepsThePair10", true, {100, 900, 300, 700}, kClear, kClear, {100, 900, 300, 700}},
        // Nothing is clamped before re-encoding, only the codes: an overlay that is not properly
        // premultiplied cannot leave the code range.
        CompositeCase{"Clamped8",
                      false,
                      {235, 235, 128, 128},
                      {255, 255, 255, 10},
                      {255, 255, 255, 10},
                      {255, 255, 128, 128}},
        CompositeCase{"Clamped10",
                      true,
                      {940, 940, 512, 512},
                      {255, 255, 255, 10},
                      {255, 255, 255, 10},
                      {1023, 1023, 512, 512}}),
    [](const testing::TestParamInfo<CompositeCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(QMBurnInBlendTest, BGRAPixelsBlendPremultipliedAndBecomeOpaque) {
    auto frame = QMPixelBuffer::create(4, 2, kQMPixelFormatBGRA);
    setPixel(*frame, 1, 1, {100, 150, 200, 7});
    setPixel(*frame, 2, 1, {10, 20, 30, 40});
    std::vector<std::uint8_t> raster = solidRaster(4, 2, {50, 60, 70, 128});
    // Pixel (2, 1) is left transparent: it keeps every byte, alpha included.
    std::fill_n(raster.begin() + (1 * 4 + 2) * 4, 4, 0);
    const BlendRegion region{0, 0, 0, 0, 4, 2};
    ASSERT_TRUE(QMBurnInRenderer::blendRaster(frame.get(), raster, 4, 2, std::span(&region, 1)));
    // round(100 × (1 − 128/255) + 70) = 120, round(150 × … + 60) = 135, round(200 × … + 50) = 150.
    EXPECT_EQ(pixelAt(*frame, 1, 1), (Pixel{120, 135, 150, 255}));
    EXPECT_EQ(pixelAt(*frame, 2, 1), (Pixel{10, 20, 30, 40}));
    EXPECT_EQ(pixelAt(*frame, 0, 0), (Pixel{70, 60, 50, 255}));
}

TEST(QMBurnInBlendTest, RegionsAreClippedToTheFrameAndTheRaster) {
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 10, 10);
    const auto before = snapshot(*frame);
    const auto raster = solidRaster(6, 6, kWhite);
    const BlendRegion region{2, 3, 7, 8, 100, 100};
    ASSERT_TRUE(QMBurnInRenderer::blendRaster(frame.get(), raster, 6, 6, std::span(&region, 1)));
    // min(10 − 7, 6 − 2, 100) = 3 columns, min(10 − 8, 6 − 3, 100) = 2 rows.
    EXPECT_EQ(changedBox(before, *frame), (Box{7, 8, 10, 10}));
}

TEST(QMBurnInBlendTest, SourceOffsetsPickTheRasterPixels) {
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 4, 4);
    std::vector<std::uint8_t> raster = solidRaster(3, 3, kClear);
    // Raster pixel (2, 1) is opaque red.
    std::copy(kRed.begin(), kRed.end(), raster.begin() + (1 * 3 + 2) * 4);
    const BlendRegion region{1, 1, 0, 0, 2, 2};
    ASSERT_TRUE(QMBurnInRenderer::blendRaster(frame.get(), raster, 3, 3, std::span(&region, 1)));
    EXPECT_EQ(pixelAt(*frame, 1, 0), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(*frame, 0, 0), (Pixel{128, 128, 128, 255}));
}

struct BlendRefusalCase {
    const char* name;
    std::size_t rasterBytes;
    std::uint64_t rasterWidth;
    std::uint64_t rasterHeight;
    BlendRegion region;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BlendRefusalCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class BlendRefusalTest : public testing::TestWithParam<BlendRefusalCase> {};

TEST_P(BlendRefusalTest, RefusesBeforeTouchingTheFrame) {
    const auto& c = GetParam();
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 8, 8);
    const auto before = snapshot(*frame);
    const std::vector<std::uint8_t> raster(c.rasterBytes, 255);
    const BlendRegion regions[] = {{0, 0, 0, 0, 2, 2}, c.region};
    EXPECT_FALSE(QMBurnInRenderer::blendRaster(frame.get(), raster, c.rasterWidth, c.rasterHeight, regions));
    EXPECT_EQ(snapshot(*frame), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendRefusalTest,
    testing::Values(BlendRefusalCase{"EmptyRaster", 0, 4, 4, {0, 0, 0, 0, 1, 1}},
                    BlendRefusalCase{"ZeroRasterWidth", 64, 0, 4, {0, 0, 0, 0, 1, 1}},
                    BlendRefusalCase{"ZeroRasterHeight", 64, 4, 0, {0, 0, 0, 0, 1, 1}},
                    BlendRefusalCase{"RasterTooSmall", 63, 4, 4, {0, 0, 0, 0, 1, 1}},
                    BlendRefusalCase{"OverflowingRaster", 64, std::uint64_t{1} << 62, 8, {0, 0, 0, 0, 1, 1}},
                    BlendRefusalCase{"SourceXOutside", 64, 4, 4, {4, 0, 0, 0, 1, 1}},
                    BlendRefusalCase{"SourceYOutside", 64, 4, 4, {0, 4, 0, 0, 1, 1}},
                    BlendRefusalCase{"DestinationXOutside", 64, 4, 4, {0, 0, 8, 0, 1, 1}},
                    BlendRefusalCase{"DestinationYOutside", 64, 4, 4, {0, 0, 0, 9, 1, 1}}),
    [](const testing::TestParamInfo<BlendRefusalCase>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

TEST(QMBurnInBlendTest, NoRegionsSucceedsAndEmptyRegionsAreSkipped) {
    auto frame = makeGreyFrame(kQMPixelFormatBGRA, 8, 8);
    const auto before = snapshot(*frame);
    const auto raster = solidRaster(4, 4, kWhite);
    EXPECT_TRUE(QMBurnInRenderer::blendRaster(frame.get(), raster, 4, 4, {}));
    // A zero-sized region is skipped even when it starts far outside.
    const BlendRegion skipped[] = {{100, 100, 100, 100, 0, 5}, {100, 100, 100, 100, 5, 0}};
    EXPECT_TRUE(QMBurnInRenderer::blendRaster(frame.get(), raster, 4, 4, skipped));
    EXPECT_EQ(snapshot(*frame), before);
    EXPECT_FALSE(QMBurnInRenderer::blendRaster(nullptr, raster, 4, 4, {}));
}

TEST(QMBurnInBlendTest, FramesOfOtherFormatsAreRefused) {
    const auto raster = solidRaster(4, 4, kWhite);
    const BlendRegion region{0, 0, 0, 0, 4, 4};
    auto planar = QMPixelBuffer::create(8, 8, kQMPixelFormatX420);
    auto wide = QMPixelBuffer::create(8, 8, kQMPixelFormatV216);
    EXPECT_FALSE(QMBurnInRenderer::blendRaster(planar.get(), raster, 4, 4, std::span(&region, 1)));
    EXPECT_FALSE(QMBurnInRenderer::blendRaster(wide.get(), raster, 4, 4, std::span(&region, 1)));
}

class PackedBlendTest : public testing::TestWithParam<std::uint32_t> {};

// A one-pixel region at an odd column touches its whole pair: the pair partner keeps its luma, and the
// pair's chroma becomes the mean of the covered and the uncovered pixel's.
TEST_P(PackedBlendTest, RegionsWidenToWholePairs) {
    const bool tenBit = GetParam() == kQMPixelFormatV210;
    auto frame = QMPixelBuffer::create(12, 2, GetParam());
    const Pixel black = tenBit ? Pixel{64, 512, 512, 0} : Pixel{16, 128, 128, 0};
    for (std::int64_t x = 0; x < 12; ++x) {
        setPixel(*frame, x, 0, black);
        setPixel(*frame, x, 1, black);
    }
    const auto raster = solidRaster(1, 1, kRed);
    const BlendRegion region{0, 0, 7, 1, 1, 1};
    ASSERT_TRUE(QMBurnInRenderer::blendRaster(frame.get(), raster, 1, 1, std::span(&region, 1)));
    const Pair expected =
        tenBit ? QMBurnInRenderer::compositeRec709VideoRangeYUV10Pair(64, 64, 512, 512, kClear, kRed)
               : QMBurnInRenderer::compositeRec709VideoRangeYUV8Pair(16, 16, 128, 128, kClear, kRed);
    EXPECT_EQ(pixelAt(*frame, 6, 1), (Pixel{expected.y0, expected.cb, expected.cr, 0}));
    EXPECT_EQ(pixelAt(*frame, 7, 1), (Pixel{expected.y1, expected.cb, expected.cr, 0}));
    EXPECT_EQ(expected.y0, black.a);
    EXPECT_EQ(pixelAt(*frame, 8, 1), black);
    EXPECT_EQ(pixelAt(*frame, 5, 1), black);
    EXPECT_EQ(pixelAt(*frame, 7, 0), black);
}

INSTANTIATE_TEST_SUITE_P(Formats, PackedBlendTest, testing::Values(kQMPixelFormat2vuy, kQMPixelFormatV210),
                         [](const testing::TestParamInfo<std::uint32_t>& paramInfo) {
                             return formatName(paramInfo.param);
                         });

TEST(QMBurnInBlendTest, V210GroupsAreWrittenBackWithTheTopBitsClear) {
    auto frame = makeGreyFrame(kQMPixelFormatV210, 6, 1);
    auto* group = pixelBytes(*frame);
    group[3] |= 0xC0; // top bits of the first word
    const auto raster = solidRaster(1, 1, kWhite);
    const BlendRegion region{0, 0, 0, 0, 1, 1};
    ASSERT_TRUE(QMBurnInRenderer::blendRaster(frame.get(), raster, 1, 1, std::span(&region, 1)));
    EXPECT_EQ(group[3] & 0xC0, 0);
    EXPECT_EQ(pixelAt(*frame, 0, 0).a, 940);
}

struct LayoutCase {
    const char* name;
    std::uint32_t format;
    std::int32_t width;
    std::int32_t expectedWidth;
    std::uint32_t expectedFormat;
    bool valid;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class PackedLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(PackedLayoutTest, ChecksFormatSizeAndRows) {
    const auto& c = GetParam();
    auto frame = QMPixelBuffer::create(c.width, 4, c.format);
    ASSERT_TRUE(frame);
    const auto layout = QMPixelBufferHasValidPackedLayout(frame.get(), c.expectedWidth, 4, c.expectedFormat);
    ASSERT_EQ(layout.has_value(), c.valid);
    if (layout) {
        EXPECT_EQ(layout->bytesPerRow, frame->bytesPerRow());
        EXPECT_EQ(layout->totalBytes, frame->bytesPerRow() * 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedLayoutTest,
    testing::Values(LayoutCase{"BGRA", kQMPixelFormatBGRA, 7, 7, kQMPixelFormatBGRA, true},
                    LayoutCase{"Uyvy", kQMPixelFormat2vuy, 8, 8, kQMPixelFormat2vuy, true},
                    LayoutCase{"V210OddWidth", kQMPixelFormatV210, 7, 7, kQMPixelFormatV210, true},
                    LayoutCase{"UyvyOddWidth", kQMPixelFormat2vuy, 7, 7, kQMPixelFormat2vuy, false},
                    LayoutCase{"WidthMismatch", kQMPixelFormatBGRA, 8, 9, kQMPixelFormatBGRA, false},
                    LayoutCase{"FormatMismatch", kQMPixelFormatBGRA, 8, 8, kQMPixelFormat2vuy, false},
                    LayoutCase{"OtherPackedFormat", kQMPixelFormatV216, 8, 8, kQMPixelFormatV216, false},
                    LayoutCase{"Planar", kQMPixelFormatX420, 8, 8, kQMPixelFormatX420, false}),
    [](const testing::TestParamInfo<LayoutCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(QMBurnInBlendTest, LayoutOfNoFrameIsNone) {
    EXPECT_FALSE(QMPixelBufferHasValidPackedLayout(nullptr, 8, 8, kQMPixelFormatBGRA));
    auto frame = QMPixelBuffer::create(8, 8, kQMPixelFormatBGRA);
    EXPECT_FALSE(QMPixelBufferHasValidPackedLayout(frame.get(), 8, 9, kQMPixelFormatBGRA));
}

TEST(QMBurnInBlendTest, BaseAddressLocksUnlockOnceAndInReverse) {
    auto first = QMPixelBuffer::create(2, 2, kQMPixelFormatBGRA);
    auto second = QMPixelBuffer::create(2, 2, kQMPixelFormatBGRA);
    QMPixelBufferBaseAddressLock a(first.get(), QMPixelBufferLockMode::readOnly);
    QMPixelBufferBaseAddressLock b(second.get(), QMPixelBufferLockMode::readWrite);
    EXPECT_TRUE(a.isLocked());
    EXPECT_EQ(a.mode(), QMPixelBufferLockMode::readOnly);
    EXPECT_TRUE(QMUnlockPixelBuffersInReverse(a, b));
    EXPECT_FALSE(a.isLocked());
    EXPECT_FALSE(b.unlock());
    EXPECT_FALSE(QMUnlockPixelBuffersInReverse(a, b));
    QMPixelBufferBaseAddressLock none(nullptr, QMPixelBufferLockMode::readWrite);
    EXPECT_FALSE(none.isLocked());
    EXPECT_FALSE(none.unlock());
}

TEST(QMBurnInV210Test, GroupsRoundTripBitExactly) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(0, 1023);
    for (int round = 0; round < 200; ++round) {
        burn_in_pixels::V210Group group;
        for (auto& y : group.y) {
            y = static_cast<std::uint16_t>(sample(random));
        }
        for (std::size_t i = 0; i < 3; ++i) {
            group.cb[i] = static_cast<std::uint16_t>(sample(random));
            group.cr[i] = static_cast<std::uint16_t>(sample(random));
        }
        std::uint8_t bytes[16];
        burn_in_pixels::packV210(group, bytes);
        EXPECT_EQ(burn_in_pixels::unpackV210(bytes), group);
        for (int w = 0; w < 4; ++w) {
            EXPECT_EQ(bytes[w * 4 + 3] & 0xC0, 0);
        }
    }
}

TEST(QMBurnInV210Test, SamplesFollowTheWordLayout) {
    // Words: Cb0 Y0 Cr0 = 1 2 3, Y1 Cb2 Y2 = 4 5 6, Cr2 Y3 Cb4 = 7 8 9, Y4 Cr4 Y5 = 10 11 12.
    std::uint8_t row[32] = {};
    const std::uint32_t words[4] = {1u | (2u << 10) | (3u << 20), 4u | (5u << 10) | (6u << 20),
                                    7u | (8u << 10) | (9u << 20), 10u | (11u << 10) | (12u << 20)};
    std::memcpy(row, words, 16);
    const auto group = burn_in_pixels::unpackV210(row);
    EXPECT_EQ(group.y, (std::array<std::uint16_t, 6>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(group.cb, (std::array<std::uint16_t, 3>{1, 5, 9}));
    EXPECT_EQ(group.cr, (std::array<std::uint16_t, 3>{3, 7, 11}));
    EXPECT_EQ(burn_in_pixels::sampleV210(row, 3, 6), (burn_in_pixels::V210Sample{8, 5, 7}));
    // Columns past the width clamp to the last pixel.
    EXPECT_EQ(burn_in_pixels::sampleV210(row, 9, 5), (burn_in_pixels::V210Sample{10, 9, 11}));
}

struct MappedCase {
    std::int64_t i;
    std::int64_t n;
    double scale;
    bool flip;
    std::int64_t expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MappedCase& testCase, std::ostream* stream) {
    *stream << testCase.i << " of " << testCase.n << " at " << testCase.scale
            << (testCase.flip ? " flipped" : "");
}

class MappedCoordTest : public testing::TestWithParam<MappedCase> {};

TEST_P(MappedCoordTest, ZoomsAboutTheCentre) {
    const auto& c = GetParam();
    EXPECT_EQ(burn_in_pixels::mappedCoord(c.i, c.n, c.scale, c.flip), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MappedCoordTest,
    testing::Values(MappedCase{0, 1920, 2, false, 480}, MappedCase{1919, 1920, 2, false, 1439},
                    MappedCase{0, 1920, 0.5, false, 0}, MappedCase{0, 1920, 1, true, 1919},
                    MappedCase{0, 1920, 2, true, 1439}, MappedCase{5, 1, 3, false, 0},
                    MappedCase{3, 0, 3, true, 0}, MappedCase{1284, 1280, 1, false, 1279},
                    MappedCase{1283, 1280, 1, true, 0},
                    MappedCase{10, 100, std::numeric_limits<double>::quiet_NaN(), false, 10},
                    MappedCase{10, 100, std::numeric_limits<double>::infinity(), true, 89}));

} // namespace

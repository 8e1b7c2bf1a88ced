#include "BurnIn/BurnInTestFrames.h"

#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <thread>

using namespace burn_in_test;

namespace {

// A frame whose every pixel (and every v210 padding pixel) is different noise.
QMPixelBufferRef makeNoiseFrame(std::uint32_t format, std::int32_t width, std::int32_t height,
                                unsigned seed) {
    auto frame = QMPixelBuffer::create(width, height, format);
    std::mt19937 random(seed);
    const int maximum = format == kQMPixelFormatV210 ? 1023 : 255;
    std::uniform_int_distribution<int> sample(0, maximum);
    const std::int64_t columns = format == kQMPixelFormatV210 ? (width + 5) / 6 * 6 : width;
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < columns; ++x) {
            setPixel(*frame, x, y, {sample(random), sample(random), sample(random), sample(random) & 255});
        }
    }
    return frame;
}

struct SourceOf {
    double scale;
    bool flipH;
    bool flipV;
    std::int64_t stripRows;
    std::int64_t width;
    std::int64_t height;

    bool strip(std::int64_t y) const { return y < stripRows || y >= height - stripRows; }
    std::int64_t row(std::int64_t y) const {
        if (strip(y)) {
            return flipV ? height - 1 - y : y;
        }
        return burn_in_pixels::mappedCoord(y, height, scale, flipV);
    }
    std::int64_t column(std::int64_t x, std::int64_t y) const {
        if (strip(y)) {
            return std::clamp<std::int64_t>(flipH ? width - 1 - x : x, 0, width - 1);
        }
        return burn_in_pixels::mappedCoord(x, width, scale, flipH);
    }
};

// What the transformed frame must hold at (x, y), from the untouched source.
Pixel expectedPixel(const std::vector<std::uint8_t>& source, const QMPixelBuffer& frame, const SourceOf& map,
                    std::int64_t x, std::int64_t y) {
    const std::int64_t sy = map.row(y);
    if (frame.pixelFormat() == kQMPixelFormatBGRA) {
        return pixelAt(source, frame, map.column(x, y), sy);
    }
    const std::int64_t first = x - x % 2;
    const Pixel a = pixelAt(source, frame, map.column(first, y), sy);
    const Pixel b = pixelAt(source, frame, map.column(first + 1, y), sy);
    const Pixel own = x % 2 == 0 ? a : b;
    return {own.a, (a.b + b.b) / 2, (a.c + b.c) / 2, 0};
}

struct GeometryCase {
    const char* name;
    double scale;
    bool flipH;
    bool flipV;
    bool pin;
    double fraction;
    std::int64_t stripRows;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GeometryCase& testCase, std::ostream* stream) {
    *stream << testCase.name;
}

class GeometryTest : public testing::TestWithParam<std::tuple<GeometryCase, std::uint32_t>> {};

TEST_P(GeometryTest, EveryPixelComesFromItsMappedSource) {
    const auto& [c, format] = GetParam();
    const std::int32_t width = format == kQMPixelFormatV210 ? 64 : 62;
    const std::int32_t height = 50;
    auto frame = makeNoiseFrame(format, width, height, 11);
    const auto source = snapshot(*frame);
    ASSERT_TRUE(
        QMBurnInRenderer::applyPreviewGeometry(frame.get(), c.scale, c.flipH, c.flipV, c.pin, c.fraction));
    const SourceOf map{std::max(c.scale, 1.0), c.flipH, c.flipV, c.stripRows, width, height};
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            ASSERT_EQ(pixelAt(*frame, x, y), expectedPixel(source, *frame, map, x, y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryTest,
    testing::Combine(testing::Values(GeometryCase{"FlipH", 1, true, false, false, 0, 0},
                                     GeometryCase{"FlipV", 1, false, true, false, 0, 0},
                                     GeometryCase{"Zoom2", 2, false, false, false, 0, 0},
                                     GeometryCase{"Zoom1_7Flipped", 1.7, true, true, false, 0, 0},
                                     GeometryCase{"HalfScaleIsOne", 0.5, true, false, false, 0, 0},
                                     // round(0.2 × 50) = 10 rows at each edge; the fraction is clamped.
                                     GeometryCase{"PinnedStrips", 2, false, false, true, 0.5, 10},
                                     GeometryCase{"PinnedStripsFlipped", 3, true, true, true, 0.1, 5},
                                     GeometryCase{"PinnedNegativeFraction", 2, false, true, true, -1, 0}),
                     testing::Values(kQMPixelFormatBGRA, kQMPixelFormat2vuy, kQMPixelFormatV210)),
    [](const testing::TestParamInfo<std::tuple<GeometryCase, std::uint32_t>>& paramInfo) {
        return std::string(std::get<0>(paramInfo.param).name) + formatName(std::get<1>(paramInfo.param));
    });

TEST(QMBurnInGeometryTest, ZoomTwoMapsTheEdgesOfA1920WideRow) {
    auto frame = QMPixelBuffer::create(1920, 2, kQMPixelFormatBGRA);
    for (std::int64_t x = 0; x < 1920; ++x) {
        setPixel(*frame, x, 0, {static_cast<int>(x & 0xFF), static_cast<int>(x >> 8), 0, 255});
        setPixel(*frame, x, 1, {static_cast<int>(x & 0xFF), static_cast<int>(x >> 8), 0, 255});
    }
    ASSERT_TRUE(QMBurnInRenderer::applyPreviewGeometry(frame.get(), 2, false, false, false, 0));
    const auto column = [&](std::int64_t x) {
        const Pixel p = pixelAt(*frame, x, 0);
        return p.a | (p.b << 8);
    };
    EXPECT_EQ(column(0), 480);
    EXPECT_EQ(column(1919), 1439);
}

TEST(QMBurnInGeometryTest, NothingToDoLeavesTheFrameAlone) {
    auto frame = makeNoiseFrame(kQMPixelFormatBGRA, 16, 8, 3);
    const auto before = snapshot(*frame);
    EXPECT_TRUE(QMBurnInRenderer::applyPreviewGeometry(frame.get(), 1.0001, false, false, true, 0.2));
    EXPECT_TRUE(QMBurnInRenderer::applyPreviewGeometry(frame.get(), 0.25, false, false, false, 0));
    EXPECT_TRUE(QMBurnInRenderer::applyPreviewGeometry(frame.get(), std::numeric_limits<double>::quiet_NaN(),
                                                       false, false, false, 0));
    EXPECT_EQ(snapshot(*frame), before);
    // Nothing to do still needs a frame; another format passes when nothing is to be done.
    EXPECT_FALSE(QMBurnInRenderer::applyPreviewGeometry(nullptr, 1, false, false, false, 0));
    auto planar = QMPixelBuffer::create(16, 8, kQMPixelFormatX420);
    EXPECT_TRUE(QMBurnInRenderer::applyPreviewGeometry(planar.get(), 1, false, false, false, 0));
}

TEST(QMBurnInGeometryTest, OtherFormatsAreRefusedUnchanged) {
    for (const std::uint32_t format : {kQMPixelFormatX420, kQMPixelFormatV216, kQMPixelFormatR10k}) {
        auto frame = QMPixelBuffer::create(16, 8, format);
        ASSERT_TRUE(frame);
        frame->bytes()[3] = std::byte{9};
        const auto before = snapshot(*frame);
        EXPECT_FALSE(QMBurnInRenderer::applyPreviewGeometry(frame.get(), 2, true, false, false, 0));
        EXPECT_EQ(snapshot(*frame), before);
    }
}

// Width 1280 has 214 groups: the last one's four padding pixels are written too, from their mapped
// positions clamped to the row (under a horizontal flip: column 0).
TEST(QMBurnInGeometryTest, V210PaddingPixelsOfTheLastGroupAreWritten) {
    auto frame = makeNoiseFrame(kQMPixelFormatV210, 1280, 2, 5);
    const auto source = snapshot(*frame);
    ASSERT_TRUE(QMBurnInRenderer::applyPreviewGeometry(frame.get(), 1, true, false, false, 0));
    const auto* row = pixelBytes(*frame);
    const auto group = burn_in_pixels::unpackV210(row + 213 * 16);
    const auto sourceGroup = burn_in_pixels::unpackV210(source.data());
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(group.y[i], sourceGroup.y[0]) << i;
    }
    EXPECT_EQ(group.cb[2], sourceGroup.cb[0]);
    EXPECT_EQ(group.cr[1], sourceGroup.cr[0]);
}

TEST(QMBurnInGeometryTest, ThreadsTransformTheirOwnFramesAtTheSameTime) {
    std::vector<QMPixelBufferRef> frames;
    std::vector<QMPixelBufferRef> expected;
    for (unsigned i = 0; i < 4; ++i) {
        frames.push_back(makeNoiseFrame(kQMPixelFormat2vuy, 320 + 2 * static_cast<std::int32_t>(i), 90, i));
        expected.push_back(makeNoiseFrame(kQMPixelFormat2vuy, 320 + 2 * static_cast<std::int32_t>(i), 90, i));
        ASSERT_TRUE(
            QMBurnInRenderer::applyPreviewGeometry(expected.back().get(), 1.5, true, false, true, 0.1));
    }
    std::vector<std::thread> threads;
    std::vector<int> results(frames.size(), 0);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        threads.emplace_back([&, i] {
            results[i] =
                QMBurnInRenderer::applyPreviewGeometry(frames[i].get(), 1.5, true, false, true, 0.1) ? 1 : 0;
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(results[i], 1);
        EXPECT_EQ(snapshot(*frames[i]), snapshot(*expected[i]));
    }
}

} // namespace

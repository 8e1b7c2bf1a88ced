#include <QMSettings/Capture/ObservedFormatLabel.h>
#include <QMSettings/Recording/PreRecord.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Parts = ObservedFormatLabel::Parts;
using Geometry = PreRecordBufferBudget::FrameGeometry;

TEST(ObservedFormatLabel, SplitsRasterScanAndRate) {
    const std::pair<const char*, std::optional<Parts>> rows[] = {
        {"1920x1080p29.97", Parts{"1920x1080", "p", "29.97"}},
        {"1080i59.94", Parts{"1080", "i", "59.94"}},
        {"3840x2160p25", Parts{"3840x2160", "p", "25"}},
        {"1920X1080p25", Parts{"1920", "X", "1080p25"}},
        {"p25", Parts{"", "p", "25"}},
        {"1080PsF23.98", Parts{"1080", "PsF", "23.98"}},
        {"1920x1080 p 25 Hz", Parts{"1920x1080", " p ", "25 Hz"}},
        {"\u0661\u0660\u0668\u0660i50", Parts{"\u0661\u0660\u0668\u0660", "i", "50"}}, // Arabic-Indic digits
        {"\u00BDp\u2155", Parts{"\u00BD", "p", "\u2155"}},                             // vulgar fractions
        {"1920x1080", std::nullopt},
        {"1920x1080p", std::nullopt},
        {"", std::nullopt},
        {"xx", std::nullopt},
        {"x\u0301p25", Parts{"", "x\u0301p", "25"}}, // an accented x is not the separator
    };
    for (const auto& [label, expected] : rows) {
        EXPECT_EQ(ObservedFormatLabel::parts(label), expected) << label;
    }
}

TEST(PreRecordBufferBudget, Constants) {
    EXPECT_EQ(PreRecordBufferBudget::maxRetainedBytes, 536'870'912);
    EXPECT_EQ(PreRecordBufferBudget::maxRetainedEntries, 3600);
}

TEST(PreRecordBufferBudget, ObservedFrameGeometry) {
    const std::pair<const char*, std::optional<Geometry>> rows[] = {
        {"1920x1080p29.97", Geometry{1920, 1080, 29.97}},
        {"1080i59.94", Geometry{1920, 1080, 29.97}},
        {"1080i50", Geometry{1920, 1080, 25}},
        {"2160p50", Geometry{3840, 2160, 50}},
        {"720p59.94", Geometry{1280, 720, 59.94}},
        {"3840x2160p25", Geometry{3840, 2160, 25}},
        {"1920x1080psf25", Geometry{1920, 1080, 25}},
        {"1920X1080p25", std::nullopt},
        {"1000p25", std::nullopt},
        {"1920x1080p0", std::nullopt},
        {"1920x1080p25fps", std::nullopt},
        {"1920x1080p1e999", std::nullopt},
        {"x1080p25", std::nullopt},
        {"1920xp25", std::nullopt},
        {"1920x1080x5p25", std::nullopt},
        {"0x1080p25", std::nullopt},
        {"1920x0p25", std::nullopt},
        {"99999999999999999999x1080p25", std::nullopt},
        {"\u0661\u0660\u0668\u0660i50", std::nullopt},
        {"p25", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [label, expected] : rows) {
        const auto geometry = PreRecordBufferBudget::observedFrameGeometry(label);
        ASSERT_EQ(geometry.has_value(), expected.has_value()) << label;
        if (geometry) {
            EXPECT_EQ(geometry->width, expected->width) << label;
            EXPECT_EQ(geometry->height, expected->height) << label;
            EXPECT_DOUBLE_EQ(geometry->fps, expected->fps) << label;
        }
    }
}

TEST(PreRecordBufferBudget, BytesPerFrame) {
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const std::tuple<std::int64_t, std::int64_t, const char*, std::optional<std::int64_t>> rows[] = {
        {1920, 1080, "10-bit YCbCr 4:2:2", 5'529'600},
        {3840, 2160, "10-bit YCbCr 4:2:2", 22'118'400},
        {1280, 720, "10-bit YCbCr 4:2:2", 720 * 27 * 128}, // 1280 / 48 = 26.7 groups, padded to 27
        {1, 1, "10-bit YCbCr 4:2:2", 128},
        {1920, 1080, "8-bit YCbCr 4:2:2", 4'147'200},
        {1920, 1080, "8-bit BGRA", 8'294'400},
        {1920, 1080, "10-bit YCbCr 4:2:0", std::nullopt},
        {1920, 1080, "8-bit YCbCr 4:2:0", std::nullopt},
        {1920, 1080, "8-bit bgra", std::nullopt},
        {0, 1080, "8-bit BGRA", std::nullopt},
        {1920, -1, "8-bit BGRA", std::nullopt},
        {most, 2, "8-bit YCbCr 4:2:2", std::nullopt},
        {most, most, "10-bit YCbCr 4:2:2", std::nullopt},
        {most, 1, "10-bit YCbCr 4:2:2", std::nullopt},
    };
    for (const auto& [width, height, label, expected] : rows) {
        EXPECT_EQ(PreRecordBufferBudget::estimatedBytesPerFrame(width, height, label), expected)
            << width << "x" << height << " " << label;
    }
}

TEST(PreRecordBufferBudget, EffectiveSecondsFromBytes) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NEAR(PreRecordBufferBudget::effectiveSeconds(5'529'600, 29.97, 10),
                536'870'912.0 / (29.97 * 5'529'600), 1e-12);
    EXPECT_NEAR(PreRecordBufferBudget::effectiveSeconds(5'529'600, 29.97, 10), 3.24, 0.005);
    EXPECT_EQ(PreRecordBufferBudget::effectiveSeconds(5'529'600, 29.97, 2), 2) << "a short request is kept";
    // Tiny frames hit the 3600-frame cap first.
    EXPECT_DOUBLE_EQ(PreRecordBufferBudget::effectiveSeconds(100, 60, 1000), 60);
    const std::tuple<std::int64_t, double, double> zeroes[] = {
        {0, 25, 5},    {-4, 25, 5},  {100, 0, 5},   {100, -25, 5},       {100, infinity, 5},
        {100, nan, 5}, {100, 25, 0}, {100, 25, -1}, {100, 25, infinity}, {100, 25, nan},
    };
    for (const auto& [bytes, fps, requested] : zeroes) {
        EXPECT_EQ(PreRecordBufferBudget::effectiveSeconds(bytes, fps, requested), 0)
            << bytes << " " << fps << " " << requested;
    }
    // A rate so small that the caps are infinite still returns the finite request.
    EXPECT_EQ(PreRecordBufferBudget::effectiveSeconds(1, 1e-320, 7), 7);
}

TEST(PreRecordBufferBudget, EffectiveSecondsFromLabels) {
    struct Case {
        const char* format;
        const char* pixels;
        double requested;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {"1920x1080p29.97", "10-bit YCbCr 4:2:2", 10, 536'870'912.0 / (29.97 * 5'529'600)},
        {"3840x2160p25", "10-bit YCbCr 4:2:2", 10, 536'870'912.0 / (25 * 22'118'400.0)},
        {"1080i50", "8-bit YCbCr 4:2:2", 10, 536'870'912.0 / (25 * 4'147'200.0)},
        {"1080i59.94", "10-bit YCbCr 4:2:2", 10, 536'870'912.0 / (29.97 * 5'529'600)},
        {"1920x1080p29.97", "10-bit YCbCr 4:2:2", 1, 1},
        {"1920x1080p29.97", "10-bit YCbCr 4:2:2", 0, 0},
        {"1920x1080p29.97", "10-bit YCbCr 4:2:0", 10, std::nullopt},
        {"1000p25", "8-bit BGRA", 10, std::nullopt},
        {"1920x1080p0", "8-bit BGRA", 10, std::nullopt},
        {"", "8-bit BGRA", 10, std::nullopt},
    };
    for (const Case& testCase : cases) {
        const auto seconds =
            PreRecordBufferBudget::effectiveSeconds(testCase.format, testCase.pixels, testCase.requested);
        ASSERT_EQ(seconds.has_value(), testCase.expected.has_value())
            << testCase.format << " " << testCase.pixels;
        if (seconds) {
            EXPECT_NEAR(*seconds, *testCase.expected, 1e-9) << testCase.format;
        }
    }
    EXPECT_NEAR(*PreRecordBufferBudget::effectiveSeconds("3840x2160p25", "10-bit YCbCr 4:2:2", 10), 0.97,
                0.005);
    EXPECT_NEAR(*PreRecordBufferBudget::effectiveSeconds("1080i50", "8-bit YCbCr 4:2:2", 10), 5.18, 0.005);
}

#include <QMSettings/Capture/VideoFormatMode.h>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string bracketed(std::string_view key) {
    return "[" + std::string(key) + "]";
}

} // namespace

TEST(VideoFormatMode, EveryCaseInPickerOrderWithItsDerivedValues) {
    using M = VideoFormatMode;
    const struct {
        M mode;
        std::string_view raw;
        double fps;
        std::int32_t width;
        std::int32_t height;
        bool interlaced;
    } rows[] = {
        {M::hd1080p2398, "1080p23.98", 23.976, 1920, 1080, false},
        {M::hd1080p24, "1080p24", 24, 1920, 1080, false},
        {M::hd1080p25, "1080p25", 25, 1920, 1080, false},
        {M::hd1080p2997, "1080p29.97", 29.97, 1920, 1080, false},
        {M::hd1080p30, "1080p30", 30, 1920, 1080, false},
        {M::hd1080i50, "1080i50", 25, 1920, 1080, true},
        {M::hd1080i5994, "1080i59.94", 29.97, 1920, 1080, true},
        {M::hd1080p50, "1080p50", 50, 1920, 1080, false},
        {M::hd1080p5994, "1080p59.94", 59.94, 1920, 1080, false},
        {M::hd720p50, "720p50", 50, 1280, 720, false},
        {M::hd720p5994, "720p59.94", 59.94, 1280, 720, false},
        {M::uhd2160p2398, "2160p23.98", 23.976, 3840, 2160, false},
        {M::uhd2160p24, "2160p24", 24, 3840, 2160, false},
        {M::uhd2160p25, "2160p25", 25, 3840, 2160, false},
        {M::uhd2160p2997, "2160p29.97", 29.97, 3840, 2160, false},
        {M::uhd2160p30, "2160p30", 30, 3840, 2160, false},
    };
    const auto all = M::allCases();
    ASSERT_EQ(all.size(), std::size(rows) + 1);
    EXPECT_EQ(all[0], M::autoDetect);
    for (std::size_t index = 0; index < std::size(rows); ++index) {
        const auto& row = rows[index];
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(all[index + 1], row.mode) << "picker order";
        EXPECT_EQ(row.mode.rawValue(), row.raw);
        EXPECT_EQ(row.mode.id(), row.raw);
        EXPECT_EQ(M::fromRawValue(row.raw), row.mode);
        EXPECT_EQ(row.mode.displayLabel(bracketed), row.raw) << "labels are the raw values";
        EXPECT_EQ(row.mode.canonicalFPS(), row.fps) << "the decimal as written";
        EXPECT_EQ(row.mode.pixelDimensions(), (M::PixelDimensions{row.width, row.height}));
        EXPECT_EQ(row.mode.isInterlaced(), row.interlaced);
    }
}

TEST(VideoFormatMode, AutoDetectHasNoRateNorSizeAndALocalisedLabel) {
    const VideoFormatMode mode = VideoFormatMode::autoDetect;
    EXPECT_EQ(mode.rawValue(), "auto");
    EXPECT_EQ(VideoFormatMode::fromRawValue("auto"), mode);
    EXPECT_EQ(mode.canonicalFPS(), std::nullopt);
    EXPECT_EQ(mode.pixelDimensions(), std::nullopt);
    EXPECT_FALSE(mode.isInterlaced());
    EXPECT_EQ(mode.displayLabel(bracketed), "[source.video.auto_detect]");
    EXPECT_EQ(mode.displayLabel(nullptr), "source.video.auto_detect") << "without a lookup the key stands";
}

TEST(VideoFormatMode, InterlacedModeGivesItsFrameRateNotItsFieldRate) {
    const auto mode = VideoFormatMode::fromRawValue("1080i50");
    ASSERT_EQ(mode, VideoFormatMode::hd1080i50);
    EXPECT_EQ(mode->canonicalFPS(), 25.0);
    EXPECT_TRUE(mode->isInterlaced());
}

TEST(VideoFormatMode, ReadingIsExactAndCaseSensitive) {
    for (std::string_view text : {"1080I50", "1080p23.976", "Auto", "AUTO", "", " 1080p24", "1080p24 ",
                                  "autoDetect", "hd1080p24", "1080p59.94\n"}) {
        EXPECT_EQ(VideoFormatMode::fromRawValue(text), std::nullopt) << text;
    }
}

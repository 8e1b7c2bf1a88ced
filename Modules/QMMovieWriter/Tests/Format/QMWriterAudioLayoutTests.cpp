#include <QMMovieWriter/Format/QMWriterAudioLayout.h>
#include <QMMovieWriter/Format/QMWriterFrameDuration.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(QMWriterAudioLayout, ExactPCMContainerScaleIsTheLeastCommonMultiple) {
    struct Case {
        std::int32_t video;
        std::int32_t audio;
        std::int32_t scale;
    };
    const Case cases[] = {
        {30000, 48000, 240000},
        {24000, 44100, 3'528'000},
        {0, 48000, 0},
        {48000, 0, 0},
        {-600, 48000, 0},
        {600, 48000, 48000},
        {48000, 48000, 48000},
        // 2147483647 is prime: its multiple with 48000 does not fit.
        {std::numeric_limits<std::int32_t>::max(), 48000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QMMOVExactPCMContainerScale(c.video, c.audio), c.scale) << c.video << " " << c.audio;
    }
}

TEST(QMWriterAudioLayout, ChannelLayoutTagsByCount) {
    EXPECT_EQ(QMRecordingAudioChannelLayoutForChannelCount(1)->tag, 100U * 65536U + 1U);
    EXPECT_EQ(QMRecordingAudioChannelLayoutForChannelCount(2)->tag, 101U * 65536U + 2U);
    for (std::int32_t channels = 3; channels <= 16; ++channels) {
        const std::optional<QMAudioChannelLayout> layout =
            QMRecordingAudioChannelLayoutForChannelCount(channels);
        ASSERT_TRUE(layout.has_value()) << channels;
        EXPECT_EQ(layout->tag, 147U * 65536U + static_cast<std::uint32_t>(channels));
        EXPECT_TRUE(layout->channelLabels.empty());
    }
    for (std::int32_t channels : {0, -1, 17, 64}) {
        EXPECT_FALSE(QMRecordingAudioChannelLayoutForChannelCount(channels).has_value()) << channels;
    }
}

TEST(QMWriterFrameDuration, DerivesExactDurationsThroughTheRulesCore) {
    struct Case {
        std::int64_t timeScale;
        double rate;
        bool valid;
        std::int64_t value;
        std::int64_t scale;
        std::int32_t nominal;
        bool ntsc;
    };
    const Case cases[] = {
        {30000, 29.97, true, 1001, 30000, 30, true},
        {60000, 59.94, true, 1001, 60000, 60, true},
        {0, 25, true, 1, 25, 25, false},
        {600, 25, true, 24, 600, 25, false},
        {24000, 23.976, true, 1001, 24000, 24, true},
        {30000, 27.5, false, 0, 0, 0, false},
        {30000, std::numeric_limits<double>::infinity(), false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const QMTimecodeMath::FrameDuration d = QMTimecodeMath::deriveFrameDuration(c.timeScale, c.rate);
        EXPECT_EQ(d.valid, c.valid) << c.rate;
        EXPECT_EQ(d.durationValue, c.value) << c.rate;
        EXPECT_EQ(d.durationTimescale, c.scale) << c.rate;
        EXPECT_EQ(d.nominalRate, c.nominal) << c.rate;
        EXPECT_EQ(d.ntsc, c.ntsc) << c.rate;
        EXPECT_EQ(d.duration().isNumeric(), c.valid) << c.rate;
    }
    EXPECT_EQ(QMTimecodeMath::deriveFrameDuration(30000, 29.97).duration(), QMMediaTime::make(1001, 30000));
}

} // namespace

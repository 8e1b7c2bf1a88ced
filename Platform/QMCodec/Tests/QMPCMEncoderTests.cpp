#include <QMCodec/Compression/QMPCMEncoder.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Kind = QMCompressionError::Kind;

QMMediaTime t(std::int64_t value, std::int32_t timescale) {
    return QMMediaTime::make(value, timescale);
}

TEST(QMPCMEncoderTests, WritesTheTopTwentyFourBitsLittleEndian) {
    auto encoder = QMPCMEncoder::create(48000, 2);
    ASSERT_TRUE(encoder) << encoder.error().message;
    const QMAudioFormat& audio = *(*encoder)->formatDescription()->audio();
    EXPECT_EQ(audio.formatID, kQMAudioFormatLinearPCM);
    EXPECT_EQ(audio.bitsPerChannel, 24U);
    EXPECT_EQ(audio.bytesPerFrame(), 6U);
    EXPECT_EQ(audio.channelLayout.tag, QMAudioChannelLayout::discreteInOrder(2));

    const std::vector<std::int32_t> samples = {0x12345678, -0x12345678, INT32_MAX, INT32_MIN, 0x000000FF, -1};
    auto buffer = (*encoder)->encode(samples, t(48000, 48000));
    ASSERT_TRUE(buffer) << buffer.error().message;
    EXPECT_EQ(buffer->sampleCount(), 3U);
    EXPECT_EQ(buffer->sampleSize(0), 6U);
    EXPECT_EQ(buffer->presentationTimeStamp(), t(1, 1));
    EXPECT_EQ(buffer->duration(), t(3, 48000));
    const std::vector<std::uint8_t> expected = {
        0x56, 0x34, 0x12, 0xA9, 0xCB, 0xED, // 0x123456, -0x123457 (arithmetic shift of -0x12345678)
        0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, // the extremes
        0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, // bits below the top 24 dropped; -1 stays -1
    };
    const auto bytes = buffer->dataBuffer().bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST(QMPCMEncoderTests, KeepsAGivenLayout) {
    QMAudioChannelLayout layout;
    layout.channelLabels = {QMAudioChannelLayout::labelLeft, QMAudioChannelLayout::labelRight,
                            QMAudioChannelLayout::labelCenter};
    auto encoder = QMPCMEncoder::create(44100, 3, layout);
    ASSERT_TRUE(encoder);
    EXPECT_EQ((*encoder)->formatDescription()->audio()->channelLayout, layout);
    EXPECT_EQ((*encoder)->formatDescription()->audio()->sampleRate, 44100);
}

TEST(QMPCMEncoderTests, RefusesAsValues) {
    EXPECT_EQ(QMPCMEncoder::create(96000, 2).error().kind, Kind::invalidSettings);
    EXPECT_EQ(QMPCMEncoder::create(48000, 0).error().kind, Kind::invalidSettings);
    EXPECT_EQ(QMPCMEncoder::create(48000, 17).error().kind, Kind::invalidSettings);
    auto encoder = QMPCMEncoder::create(48000, 16);
    ASSERT_TRUE(encoder);
    const std::vector<std::int32_t> partial(17, 0);
    EXPECT_EQ((*encoder)->encode(partial, t(0, 48000)).error().kind, Kind::unsupportedInput);
    EXPECT_EQ((*encoder)->encode({}, t(0, 48000)).error().kind, Kind::unsupportedInput);
    const std::vector<std::int32_t> frame(16, 0);
    EXPECT_EQ((*encoder)->encode(frame, QMMediaTime::indefiniteTime()).error().kind, Kind::unsupportedInput);
    // After refusals the encoder still works.
    auto buffer = (*encoder)->encode(frame, t(10, 48000));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->totalSampleSize(), 48U);
}

} // namespace

#include "QMCodecTestPictures.h"

#include <QMCodec/Compression/QMAACEncoder.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace {

using Kind = QMCompressionError::Kind;

struct Collected {
    std::vector<QMExpected<QMSampleBuffer, QMCompressionError>> results;
    QMCompressionOutputHandler handler() {
        return [this](QMExpected<QMSampleBuffer, QMCompressionError> result) {
            results.push_back(std::move(result));
        };
    }
};

// A tone at `hertz` on the left channel and twice that on the right, at -6 dBFS.
std::vector<std::int32_t> tone(std::int32_t sampleRate, std::int64_t first, std::int64_t frames,
                               double hertz) {
    std::vector<std::int32_t> samples;
    for (std::int64_t i = first; i < first + frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        for (const double f : {hertz, 2 * hertz}) {
            samples.push_back(
                static_cast<std::int32_t>(std::sin(2 * std::numbers::pi * f * t) * 0.5 * 2147483647.0));
        }
    }
    return samples;
}

// Decodes AAC packets with the codec library's decoder; interleaved floats, or empty on failure.
struct Decoded {
    int profile = -1;
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;
};

Decoded decodeAAC(const std::vector<QMSampleBuffer>& packets) {
    Decoded decoded;
    const qm_codec_test::DecoderRun run = qm_codec_test::runDecoder(
        AV_CODEC_ID_AAC, packets.front().formatDescription()->audio()->decoderConfiguration, 0, packets,
        [&](const AVFrame& frame) {
            decoded.channels = frame.ch_layout.nb_channels;
            decoded.sampleRate = frame.sample_rate;
            for (int i = 0; i < frame.nb_samples; ++i) {
                for (int channel = 0; channel < decoded.channels; ++channel) {
                    decoded.samples.push_back(
                        reinterpret_cast<const float*>(frame.extended_data[channel])[i]);
                }
            }
        });
    decoded.profile = run.opened ? run.profile : -1;
    return decoded;
}

TEST(QMAACEncoderTests, EncodesChunksIntoTimedPacketsThatDecodeBackToTheTone) {
    constexpr std::int32_t kRate = 48000;
    constexpr std::int64_t kFrames = 48000;
    Collected collected;
    auto encoder = QMAACEncoder::create(kRate, 2, 192000, collected.handler());
    ASSERT_TRUE(encoder) << encoder.error().message;
    const QMAudioFormat& format = *(*encoder)->formatDescription()->audio();
    EXPECT_EQ(format.formatID, kQMAudioFormatMPEG4AAC);
    EXPECT_EQ(format.channels, 2U);
    EXPECT_EQ(format.sampleRate, kRate);
    EXPECT_EQ(format.framesPerPacket, 1024U);
    EXPECT_EQ(format.channelLayout.tag, QMAudioChannelLayout::stereo);
    // AAC LC (object type 2), 48 kHz (index 3), two channels: 0x11 0x90 (the encoder may add an
    // extension that says no SBR follows).
    ASSERT_GE(format.decoderConfiguration.size(), 2U);
    EXPECT_EQ(format.decoderConfiguration[0], 0x11);
    EXPECT_EQ(format.decoderConfiguration[1], 0x90);
    const std::int32_t priming = (*encoder)->primingFrames();
    EXPECT_EQ(priming, 1024);

    // Chunks of a video frame's worth at 59.94 (800 and 801 frames), starting at 10 s.
    const QMMediaTime start = QMMediaTime::make(10 * kRate, kRate);
    std::int64_t done = 0;
    for (int chunk = 0; done < kFrames; ++chunk) {
        const std::int64_t frames = std::min<std::int64_t>(chunk % 5 == 4 ? 801 : 800, kFrames - done);
        const std::vector<std::int32_t> samples = tone(kRate, done, frames, 1000);
        ASSERT_TRUE((*encoder)->encode(samples, QMMediaTime::make(10 * kRate + done, kRate)));
        done += frames;
    }
    // Packets come out while the samples go in, not only at the end.
    EXPECT_GT(collected.results.size(), 40U);
    ASSERT_TRUE((*encoder)->finish());

    std::vector<QMSampleBuffer> packets;
    for (const auto& result : collected.results) {
        ASSERT_TRUE(result) << result.error().message;
        packets.push_back(result.value());
    }
    // Every frame and the priming are covered, one packet per sample buffer, back to back.
    ASSERT_GE(static_cast<std::int64_t>(packets.size()) * 1024, kFrames + priming);
    QMMediaTime expected = QMMediaTimeSubtract(start, QMMediaTime::make(priming, kRate));
    for (const QMSampleBuffer& packet : packets) {
        EXPECT_EQ(packet.sampleCount(), 1U);
        EXPECT_EQ(packet.presentationTimeStamp(), expected);
        EXPECT_EQ(packet.decodeTimeStamp(), expected);
        expected = QMMediaTimeAdd(expected, packet.duration());
    }
    EXPECT_EQ(packets.front().duration(), QMMediaTime::make(1024, kRate));
    EXPECT_GE(expected, QMMediaTimeAdd(start, QMMediaTime::make(kFrames, kRate)));

    const Decoded decoded = decodeAAC(packets);
    EXPECT_EQ(decoded.profile, FF_PROFILE_AAC_LOW);
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_EQ(decoded.sampleRate, kRate);
    ASSERT_GE(decoded.samples.size(), static_cast<std::size_t>((kFrames + priming) * 2));
    // After the priming, the decoded tone matches the input within AAC's precision.
    double signal = 0;
    double error = 0;
    const std::vector<std::int32_t> original = tone(kRate, 0, kFrames, 1000);
    for (std::size_t i = 4096; i < original.size() - 4096; ++i) {
        const double input = original[i] / 2147483648.0;
        const double output = decoded.samples[i + static_cast<std::size_t>(priming) * 2];
        signal += input * input;
        error += (input - output) * (input - output);
    }
    EXPECT_GT(10 * std::log10(signal / error), 30.0);
}

TEST(QMAACEncoderTests, RefusesBadSettingsAndInputAsValues) {
    Collected collected;
    EXPECT_EQ(QMAACEncoder::create(32000, 2, 128000, collected.handler()).error().kind,
              Kind::invalidSettings);
    EXPECT_EQ(QMAACEncoder::create(48000, 3, 128000, collected.handler()).error().kind,
              Kind::invalidSettings);
    EXPECT_EQ(QMAACEncoder::create(48000, 0, 128000, collected.handler()).error().kind,
              Kind::invalidSettings);
    EXPECT_EQ(QMAACEncoder::create(48000, 2, 0, collected.handler()).error().kind, Kind::invalidSettings);
    EXPECT_EQ(QMAACEncoder::create(48000, 2, 128000, nullptr).error().kind, Kind::invalidSettings);

    auto encoder = QMAACEncoder::create(44100, 1, 96000, collected.handler());
    ASSERT_TRUE(encoder);
    EXPECT_EQ((*encoder)->formatDescription()->audio()->channelLayout.tag, QMAudioChannelLayout::mono);
    const std::vector<std::int32_t> samples(441, 0);
    EXPECT_EQ((*encoder)->encode(samples, QMMediaTime::invalidTime()).error().kind, Kind::unsupportedInput);
    EXPECT_EQ((*encoder)->encode({}, QMMediaTime::make(0, 44100)).error().kind, Kind::unsupportedInput);
    ASSERT_TRUE((*encoder)->encode(samples, QMMediaTime::make(0, 44100)));
    // The next chunk must start where this one ended (441 frames = 10 ms); a gap is refused, and so
    // is an overlap, while the contiguous time at another timescale is taken.
    const auto gap = (*encoder)->encode(samples, QMMediaTime::make(11, 1000));
    ASSERT_FALSE(gap);
    EXPECT_EQ(gap.error().kind, Kind::unsupportedInput);
    EXPECT_FALSE((*encoder)->encode(samples, QMMediaTime::make(9, 1000)));
    EXPECT_TRUE((*encoder)->encode(samples, QMMediaTime::make(10, 1000)));
    ASSERT_TRUE((*encoder)->finish());
    EXPECT_FALSE(collected.results.empty());
    EXPECT_EQ((*encoder)->encode(samples, QMMediaTime::make(20, 1000)).error().kind, Kind::invalidated);
    EXPECT_EQ((*encoder)->finish().error().kind, Kind::invalidated);
}

} // namespace

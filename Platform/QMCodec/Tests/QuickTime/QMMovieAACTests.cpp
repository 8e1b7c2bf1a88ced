// AAC tracks: the AAC encoder's packets written as an 'mp4a' track read back through FFmpeg with
// their codec, channels and rate; the complete movie's edit skips the encoder's priming so that
// exactly the appended frames play, and the recording reads before the finish.

#include "QMMovieTestTakes.h"

#include <QMCodec/Compression/QMAACEncoder.h>
#include <QMCodec/QuickTime/QMMovieFileWriter.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using namespace qm_movie_test;

constexpr std::int32_t kRate = 48000;

// A 440 Hz tone of `frames` frames from `firstFrame`, interleaved 32-bit integers.
std::vector<std::int32_t> tone(std::int32_t channels, std::int64_t firstFrame, std::int64_t frames) {
    std::vector<std::int32_t> values;
    for (std::int64_t frame = firstFrame; frame < firstFrame + frames; ++frame) {
        const double phase = 2 * std::numbers::pi * 440 * static_cast<double>(frame) / kRate;
        for (std::int32_t channel = 0; channel < channels; ++channel) {
            values.push_back(static_cast<std::int32_t>(std::sin(phase) * 0x20000000));
        }
    }
    return values;
}

// An AAC encoder whose packets go straight to a movie's track.
struct AACTake {
    std::unique_ptr<QMMovieFileWriter> writer;
    std::unique_ptr<QMAACEncoder> encoder;
    QMMovieTrackID track = 0;
    std::size_t packets = 0;

    AACTake(const std::filesystem::path& path, std::int32_t channels) {
        QMMovieFileWriterOptions options;
        options.fragmentInterval = QMMediaTime::make(1, 5);
        writer = QMMovieFileWriter::create(path, options).value();
        encoder = QMAACEncoder::create(kRate, channels, 128000,
                                       [this](QMExpected<QMSampleBuffer, QMCompressionError> packet) {
                                           ASSERT_TRUE(packet) << packet.error().message;
                                           auto appended = writer->append(track, *packet);
                                           ASSERT_TRUE(appended) << appended.error().message;
                                           ++packets;
                                       })
                      .value();
        QMMovieTrackSettings settings;
        settings.format = encoder->formatDescription();
        settings.primingFrames = encoder->primingFrames();
        track = writer->addTrack(settings).value();
        EXPECT_TRUE(writer->start(QMMediaTime::zero()));
    }

    void append(std::int64_t firstFrame, std::int64_t frames) {
        const auto values = tone(static_cast<std::int32_t>(encoder->formatDescription()->audio()->channels),
                                 firstFrame, frames);
        ASSERT_TRUE(encoder->encode(values, QMMediaTime::make(firstFrame, kRate)));
    }
};

struct AACCase {
    std::int32_t channels = 0;
    std::int64_t frames = 0;
};

class QMMovieAACTests : public testing::TestWithParam<AACCase> {};

TEST_P(QMMovieAACTests, TheCompleteMovieHoldsTheAACAndItsEditSkipsThePriming) {
    const AACCase take = GetParam();
    qm_test::TemporaryFolder folder("qm-movie-aac");
    const auto path = folder / "take.mov";
    AACTake writing(path, take.channels);
    // In the uneven chunks capture delivers.
    for (std::int64_t frame = 0; frame < take.frames; frame += 1601) {
        writing.append(frame, std::min<std::int64_t>(1601, take.frames - frame));
    }
    ASSERT_TRUE(writing.encoder->finish());
    const auto summary = writing.writer->finish();
    ASSERT_TRUE(summary) << summary.error().message;
    EXPECT_EQ(summary->samplesPerTrack, std::vector<std::uint64_t>{writing.packets});
    const std::int32_t priming = writing.encoder->primingFrames();
    EXPECT_EQ(priming, 1024);

    EXPECT_EQ(expectAACTrack(path, take.channels, kRate, priming, take.frames, true), writing.packets);
    const auto movie = readMovie(path);
    ASSERT_TRUE(movie);
    const Stream* sound = movie->firstOf(AVMEDIA_TYPE_AUDIO);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->extradata, writing.encoder->formatDescription()->audio()->decoderConfiguration);
    EXPECT_NEAR(movie->duration, static_cast<double>(take.frames) / kRate, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Layouts, QMMovieAACTests,
                         testing::Values(AACCase{2, 48000}, AACCase{1, 10240}, AACCase{2, 1200}));

TEST(QMMovieAACTrackTests, TheRecordingReadsItsAACBeforeTheFinish) {
    qm_test::TemporaryFolder folder("qm-movie-aac");
    const auto path = folder / "take.mov";
    AACTake writing(path, 2);
    for (std::int64_t frame = 0; frame < 48000; frame += 1600) {
        writing.append(frame, 1600);
    }
    ASSERT_TRUE(writing.writer->flushFragment());
    EXPECT_GE(writing.writer->completedFragmentCount(), 4U);

    // What a killed recording leaves: the fragmented file, read as it stands (no edit list yet).
    // Every packet written so far reads and decodes (the encoder still holds the last frames).
    const std::int64_t priming = writing.encoder->primingFrames();
    const auto written = static_cast<std::int64_t>(writing.packets) * 1024 - priming;
    EXPECT_GT(written, 40000);
    EXPECT_EQ(expectAACTrack(path, 2, kRate, priming, written, false), writing.packets);
}

TEST(QMMovieAACTrackTests, RefusesAACWithoutItsConfigurationOrOfTooManyChannels) {
    qm_test::TemporaryFolder folder("qm-movie-aac");
    auto writer = QMMovieFileWriter::create(folder / "take.mov", {}).value();
    QMAudioFormat aac;
    aac.formatID = kQMAudioFormatMPEG4AAC;
    aac.framesPerPacket = 1024;
    aac.bitsPerChannel = 0;
    aac.decoderConfiguration = {0x11, 0x90};
    for (const auto& [channels, configuration] :
         std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>{{2, {}}, {9, {0x11, 0x90}}}) {
        QMAudioFormat refused = aac;
        refused.channels = channels;
        refused.decoderConfiguration = configuration;
        QMMovieTrackSettings settings;
        settings.format = QMMakeFormatDescription(refused);
        const auto track = writer->addTrack(settings);
        ASSERT_FALSE(track) << channels;
        EXPECT_EQ(track.error().kind, QMMovieFileError::Kind::invalidRequest);
    }
    QMMovieTrackSettings settings;
    settings.format = QMMakeFormatDescription(aac);
    EXPECT_TRUE(writer->addTrack(settings));
}

} // namespace

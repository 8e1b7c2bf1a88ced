#include "QMCodecTestPictures.h"

#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMCodec/QMCodecEncoderRegistry.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using qm_codec_test::decode;
using qm_codec_test::makePicture;
using qm_codec_test::psnr;
using Kind = QMCompressionError::Kind;

constexpr int kFrames = 6;

QMMediaTime t(std::int64_t value, std::int32_t timescale) {
    return QMMediaTime::make(value, timescale);
}

// Collects every handler call, in order.
struct Collector {
    std::mutex lock;
    std::vector<QMExpected<QMSampleBuffer, QMCompressionError>> results;

    QMCompressionOutputHandler handler() {
        return [this](QMExpected<QMSampleBuffer, QMCompressionError> result) {
            std::lock_guard guard(lock);
            results.push_back(std::move(result));
        };
    }
    std::vector<QMSampleBuffer> samples() {
        std::vector<QMSampleBuffer> out;
        for (const auto& result : results) {
            if (result) {
                out.push_back(result.value());
            }
        }
        return out;
    }
};

QMCompressionSettings settingsFor(QMCompressionCodec codec, std::int32_t width, std::int32_t height) {
    QMCompressionSettings settings;
    settings.codec = codec;
    settings.width = width;
    settings.height = height;
    settings.frameDuration = t(1001, 60000);
    settings.color = {std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                      std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                      std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2), "", std::nullopt};
    return settings;
}

struct EncodeCase {
    const char* name;
    QMCompressionCodec codec;
    std::string encoderName;
    std::uint32_t inputFormat;
    std::int32_t width;
    std::int32_t height;
    AVCodecID decoderID;
    int profile;
    AVPixelFormat decodedFormat;
    double minimumPSNR;
};

class QMCompressionSessionEncodeTests : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(QMCompressionSessionEncodeTests, EncodesEveryPictureAsOneDecodableSample) {
    const EncodeCase& c = GetParam();
    QMCompressionSettings settings = settingsFor(c.codec, c.width, c.height);
    settings.encoderName = c.encoderName;
    Collector collector;
    auto session = QMCompressionSession::create(settings, collector.handler());
    ASSERT_TRUE(session) << session.error().message;
    const QMFormatDescriptionRef format = (*session)->formatDescription();
    EXPECT_EQ(format->mediaSubType(), QMCompressionCodecType(c.codec));
    EXPECT_EQ(format->video()->width, c.width);
    EXPECT_EQ(format->video()->color.transferFunction, kQMImageBufferTransferFunction_ITU_R_709_2);

    std::vector<QMPixelBufferRef> pictures;
    for (int frame = 0; frame < kFrames; ++frame) {
        pictures.push_back(makePicture(c.width, c.height, c.inputFormat, frame));
        ASSERT_TRUE((*session)->encodeFrame(pictures.back(), t(9000 + 1001 * frame, 60000), t(1001, 60000)));
    }
    (*session)->completeFrames();

    ASSERT_EQ(collector.results.size(), static_cast<std::size_t>(kFrames));
    const std::vector<QMSampleBuffer> samples = collector.samples();
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kFrames)) << collector.results.front().error().message;
    for (int frame = 0; frame < kFrames; ++frame) {
        const QMSampleBuffer& sample = samples[static_cast<std::size_t>(frame)];
        EXPECT_EQ(sample.sampleCount(), 1U);
        EXPECT_EQ(sample.formatDescription(), format);
        EXPECT_EQ(sample.presentationTimeStamp(), t(9000 + 1001 * frame, 60000));
        EXPECT_EQ(sample.decodeTimeStamp(), sample.presentationTimeStamp());
        EXPECT_EQ(sample.duration(), t(1001, 60000));
    }
    EXPECT_FALSE(samples.front().sampleAttachments(0).notSync); // the first picture is a key frame

    const qm_codec_test::DecodedStream decoded = decode(c.decoderID, samples);
    ASSERT_EQ(decoded.frames.size(), static_cast<std::size_t>(kFrames));
    EXPECT_EQ(decoded.profile, c.profile);
    EXPECT_EQ(decoded.pixelFormat, c.decodedFormat);
    EXPECT_EQ(decoded.frames.front()->colorspace, AVCOL_SPC_BT709);
    // DNxHR headers carry the matrix only; its primaries and transfer travel in the description.
    if (c.codec != QMCompressionCodec::dnxhr) {
        EXPECT_EQ(decoded.frames.front()->color_primaries, AVCOL_PRI_BT709);
        EXPECT_EQ(decoded.frames.front()->color_trc, AVCOL_TRC_BT709);
    }
    for (int frame = 0; frame < kFrames; ++frame) {
        EXPECT_GT(psnr(*decoded.frames[static_cast<std::size_t>(frame)],
                       *pictures[static_cast<std::size_t>(frame)]),
                  c.minimumPSNR)
            << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, QMCompressionSessionEncodeTests,
    ::testing::Values(
        EncodeCase{"ProResProxy2vuy", QMCompressionCodec::proRes422Proxy, "", kQMPixelFormat2vuy, 64, 36,
                   AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_PROXY, AV_PIX_FMT_YUV422P10LE, 30},
        EncodeCase{"ProResLTv210", QMCompressionCodec::proRes422LT, "", kQMPixelFormatV210, 64, 36,
                   AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_LT, AV_PIX_FMT_YUV422P10LE, 36},
        EncodeCase{"ProRes422x422", QMCompressionCodec::proRes422, "", kQMPixelFormatX422, 64, 36,
                   AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_STANDARD, AV_PIX_FMT_YUV422P10LE, 38},
        EncodeCase{"ProResHQv210", QMCompressionCodec::proRes422HQ, "", kQMPixelFormatV210, 320, 180,
                   AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_HQ, AV_PIX_FMT_YUV422P10LE, 44},
        EncodeCase{"ProResHQKostya", QMCompressionCodec::proRes422HQ, "prores_ks", kQMPixelFormatV210, 64, 36,
                   AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_HQ, AV_PIX_FMT_YUV422P10LE, 40},
        EncodeCase{"ProRes4444BGRA", QMCompressionCodec::proRes4444, "", kQMPixelFormatBGRA, 64, 36,
                   AV_CODEC_ID_PRORES, FF_PROFILE_PRORES_4444, AV_PIX_FMT_YUV444P12LE, 36},
        EncodeCase{"H264Biplanar", QMCompressionCodec::h264, "", kQMPixelFormat420v, 320, 180,
                   AV_CODEC_ID_H264, FF_PROFILE_H264_HIGH, AV_PIX_FMT_YUV420P, 34},
        EncodeCase{"HEVC10BitBiplanar", QMCompressionCodec::hevc, "", kQMPixelFormatX420, 320, 180,
                   AV_CODEC_ID_HEVC, FF_PROFILE_HEVC_MAIN, AV_PIX_FMT_YUV420P, 30},
        EncodeCase{"HEVC2vuy", QMCompressionCodec::hevc, "", kQMPixelFormat2vuy, 320, 180, AV_CODEC_ID_HEVC,
                   FF_PROFILE_HEVC_MAIN, AV_PIX_FMT_YUV420P, 30},
        EncodeCase{"DNxHRHQXv210", QMCompressionCodec::dnxhr, "", kQMPixelFormatV210, 320, 180,
                   AV_CODEC_ID_DNXHD, FF_PROFILE_DNXHR_HQX, AV_PIX_FMT_YUV422P10LE, 38},
        EncodeCase{"HEVCMain10v210", QMCompressionCodec::hevcMain10, "", kQMPixelFormatV210, 320, 180,
                   AV_CODEC_ID_HEVC, FF_PROFILE_HEVC_MAIN_10, AV_PIX_FMT_YUV420P10LE, 30},
        EncodeCase{"HEVCMain10Biplanar", QMCompressionCodec::hevcMain10, "", kQMPixelFormatX420, 320, 180,
                   AV_CODEC_ID_HEVC, FF_PROFILE_HEVC_MAIN_10, AV_PIX_FMT_YUV420P10LE, 30},
        EncodeCase{"AVCIntra100v210", QMCompressionCodec::avcIntra100, "", kQMPixelFormatV210, 1280, 720,
                   AV_CODEC_ID_H264, FF_PROFILE_H264_HIGH_422_INTRA, AV_PIX_FMT_YUV422P10LE, 40}),
    [](const ::testing::TestParamInfo<EncodeCase>& param) { return std::string(param.param.name); });

struct AVCIntraCase {
    QMCompressionCodec codec;
    std::int32_t width;
    std::int32_t height;
    std::int32_t codedWidth;
    int profile;
    int level;
    AVPixelFormat decodedFormat;
    AVRational sampleAspectRatio;
};

TEST(QMCompressionSessionTests, AVCIntraClassesWriteTheirProfileLevelAndRaster) {
    if (!QMCodecAVCIntraEncoderAvailable()) {
        GTEST_SKIP() << "this FFmpeg build has no AVC-Intra capable libx264";
    }
    for (const AVCIntraCase& c :
         {AVCIntraCase{QMCompressionCodec::avcIntra50, 1280, 720, 960, FF_PROFILE_H264_HIGH_10_INTRA, 32,
                       AV_PIX_FMT_YUV420P10LE, AVRational{4, 3}},
          AVCIntraCase{QMCompressionCodec::avcIntra100, 1280, 720, 1280, FF_PROFILE_H264_HIGH_422_INTRA, 41,
                       AV_PIX_FMT_YUV422P10LE, AVRational{1, 1}}}) {
        Collector collector;
        auto session =
            QMCompressionSession::create(settingsFor(c.codec, c.width, c.height), collector.handler());
        ASSERT_TRUE(session) << session.error().message;
        EXPECT_EQ((*session)->encoderName(), "libx264");
        EXPECT_EQ((*session)->formatDescription()->mediaSubType(), kQMVideoCodecH264);
        EXPECT_EQ((*session)->formatDescription()->video()->width, c.codedWidth);
        for (int frame = 0; frame < 3; ++frame) {
            ASSERT_TRUE((*session)->encodeFrame(makePicture(c.width, c.height, kQMPixelFormatV210, frame),
                                                t(1001 * frame, 60000), t(1001, 60000)));
        }
        (*session)->completeFrames();
        const std::vector<QMSampleBuffer> samples = collector.samples();
        ASSERT_EQ(samples.size(), 3U);
        for (const QMSampleBuffer& sample : samples) {
            EXPECT_FALSE(sample.sampleAttachments(0).notSync); // every picture stands alone
        }
        const qm_codec_test::DecodedStream decoded = decode(AV_CODEC_ID_H264, samples);
        ASSERT_EQ(decoded.frames.size(), 3U);
        EXPECT_EQ(decoded.profile, c.profile);
        EXPECT_EQ(decoded.level, c.level);
        EXPECT_EQ(decoded.pixelFormat, c.decodedFormat); // 10-bit
        EXPECT_EQ(decoded.frames.front()->width, c.codedWidth);
        EXPECT_EQ(decoded.frames.front()->sample_aspect_ratio.num, c.sampleAspectRatio.num);
        EXPECT_EQ(decoded.frames.front()->sample_aspect_ratio.den, c.sampleAspectRatio.den);
    }
    // The classes define a few rasters only; others are refused as values.
    Collector collector;
    auto refused = QMCompressionSession::create(settingsFor(QMCompressionCodec::avcIntra100, 320, 180),
                                                collector.handler());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::openFailed);
}

TEST(QMCompressionSessionTests, ProfilesOrderTheSampleSizes) {
    // Same pictures, richer profile, more bytes: Proxy < LT < 422 < HQ.
    std::size_t previous = 0;
    for (QMCompressionCodec codec : {QMCompressionCodec::proRes422Proxy, QMCompressionCodec::proRes422LT,
                                     QMCompressionCodec::proRes422, QMCompressionCodec::proRes422HQ}) {
        Collector collector;
        auto session = QMCompressionSession::create(settingsFor(codec, 320, 180), collector.handler());
        ASSERT_TRUE(session);
        ASSERT_TRUE((*session)->encodeFrame(makePicture(320, 180, kQMPixelFormatV210, 0), t(0, 1), t(1, 24)));
        (*session)->completeFrames();
        ASSERT_TRUE(collector.results.at(0));
        const std::size_t size = collector.results[0]->totalSampleSize();
        EXPECT_GT(size, previous) << static_cast<int>(codec);
        previous = size;
    }
}

TEST(QMCompressionSessionTests, LongGOPMarksLaterPicturesNotSyncAndHonoursForcedKeys) {
    QMCompressionSettings settings = settingsFor(QMCompressionCodec::h264, 320, 180);
    settings.maxKeyFrameInterval = 100;
    Collector collector;
    auto session = QMCompressionSession::create(settings, collector.handler());
    ASSERT_TRUE(session);
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_TRUE((*session)->encodeFrame(makePicture(320, 180, kQMPixelFormat2vuy, frame), t(frame, 24),
                                            t(1, 24), frame == 3));
    }
    (*session)->completeFrames();
    const std::vector<QMSampleBuffer> samples = collector.samples();
    ASSERT_EQ(samples.size(), 4U);
    EXPECT_FALSE(samples[0].sampleAttachments(0).notSync);
    EXPECT_TRUE(samples[1].sampleAttachments(0).notSync);
    EXPECT_EQ(samples[1].sampleAttachments(0).dependsOnOthers, true);
    EXPECT_FALSE(samples[3].sampleAttachments(0).notSync);
    EXPECT_FALSE((*session)->formatDescription()->video()->decoderConfiguration.empty());
}

TEST(QMCompressionSessionTests, HEVCAnswersHeldPicturesWhenAskedToCompleteAndGoesOn) {
    // libx265 answers a few pictures late; completeFrames() ends its stream so that every picture
    // is answered, and the next picture starts a new stream with a key frame.
    Collector collector;
    auto session = QMCompressionSession::create(settingsFor(QMCompressionCodec::hevcMain10, 320, 180),
                                                collector.handler());
    ASSERT_TRUE(session);
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE((*session)->encodeFrame(makePicture(320, 180, kQMPixelFormatV210, frame), t(frame, 24),
                                            t(1, 24)));
        if (frame == 2) {
            (*session)->completeFrames();
            EXPECT_EQ(collector.results.size(), 3U);
        }
    }
    (*session)->completeFrames();
    const std::vector<QMSampleBuffer> samples = collector.samples();
    ASSERT_EQ(samples.size(), 6U);
    for (int frame = 0; frame < 6; ++frame) {
        EXPECT_EQ(samples[static_cast<std::size_t>(frame)].presentationTimeStamp(), t(frame, 24));
    }
    EXPECT_TRUE(samples[1].sampleAttachments(0).notSync);
    EXPECT_FALSE(samples[3].sampleAttachments(0).notSync);
    EXPECT_EQ(decode(AV_CODEC_ID_HEVC, samples).frames.size(), 6U);

    // Invalidation answers the pictures the encoder holds with their samples (and those still
    // queued, which the encoder never saw, as invalidated): nothing is lost or failed.
    ASSERT_TRUE((*session)->encodeFrame(makePicture(320, 180, kQMPixelFormatV210, 6), t(6, 24), t(1, 24)));
    ASSERT_TRUE((*session)->encodeFrame(makePicture(320, 180, kQMPixelFormatV210, 7), t(7, 24), t(1, 24)));
    (*session)->invalidate();
    ASSERT_EQ(collector.results.size(), 8U);
    for (std::size_t index = 6; index < 8; ++index) {
        const auto& result = collector.results[index];
        EXPECT_TRUE(result || result.error().kind == Kind::invalidated) << result.error().message;
    }
}

TEST(QMCompressionSessionTests, RefusesMissingEncodersAndBadSettingsAsValues) {
    Collector collector;
    QMCompressionSettings settings = settingsFor(QMCompressionCodec::proRes422HQ, 64, 36);
    settings.encoderName = "no_such_encoder";
    auto missing = QMCompressionSession::create(settings, collector.handler());
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::encoderMissing);
    EXPECT_NE(missing.error().message.find("no_such_encoder"), std::string::npos);

    settings.encoderName = "libx264";
    EXPECT_EQ(QMCompressionSession::create(settings, collector.handler()).error().kind,
              Kind::invalidSettings);
    settings.encoderName.clear();
    settings.width = 0;
    EXPECT_EQ(QMCompressionSession::create(settings, collector.handler()).error().kind,
              Kind::invalidSettings);
    settings.width = 64;
    settings.frameDuration = QMMediaTime::indefiniteTime();
    EXPECT_EQ(QMCompressionSession::create(settings, collector.handler()).error().kind,
              Kind::invalidSettings);
    settings.frameDuration = t(1, 24);
    EXPECT_EQ(QMCompressionSession::create(settings, nullptr).error().kind, Kind::invalidSettings);
    // H.264 4:2:0 needs even sizes: the encoder's refusal is a value too.
    auto odd =
        QMCompressionSession::create(settingsFor(QMCompressionCodec::h264, 63, 35), collector.handler());
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error().kind, Kind::openFailed);
    EXPECT_NE(odd.error().status, 0);
    EXPECT_TRUE(collector.results.empty());
}

TEST(QMCompressionSessionTests, ReadsEveryPixelBufferFormat) {
    // Formats the encoders' own inputs are far from: 16-bit 4:2:2, 10-bit RGB, full-range 4:2:0.
    Collector collector;
    auto session = QMCompressionSession::create(settingsFor(QMCompressionCodec::proRes422HQ, 64, 36),
                                                collector.handler());
    ASSERT_TRUE(session);
    const std::uint32_t formats[] = {kQMPixelFormatV216, kQMPixelFormatR10k, kQMPixelFormatXf20,
                                     kQMPixelFormat420f};
    for (std::size_t index = 0; index < std::size(formats); ++index) {
        ASSERT_TRUE((*session)->encodeFrame(QMPixelBuffer::create(64, 36, formats[index]),
                                            t(static_cast<std::int64_t>(index), 24), t(1, 24)));
    }
    (*session)->completeFrames();
    ASSERT_EQ(collector.results.size(), std::size(formats));
    for (const auto& result : collector.results) {
        EXPECT_TRUE(result) << result.error().message;
    }
}

TEST(QMCompressionSessionTests, AnswersUnreadablePicturesThroughTheHandler) {
    Collector collector;
    auto session = QMCompressionSession::create(settingsFor(QMCompressionCodec::proRes422HQ, 64, 36),
                                                collector.handler());
    ASSERT_TRUE(session);
    // A matrix the pixel transfer does not apply.
    const QMPixelBufferRef unknownMatrix = makePicture(64, 36, kQMPixelFormat2vuy, 0);
    unknownMatrix->setAttachment(kQMImageBufferYCbCrMatrixKey, std::string("SMPTE_240M_1995"),
                                 QMAttachmentMode::shouldPropagate);
    ASSERT_TRUE((*session)->encodeFrame(unknownMatrix, t(0, 24), t(1, 24)));
    ASSERT_TRUE((*session)->encodeFrame(makePicture(32, 36, kQMPixelFormat2vuy, 0), t(1, 24), t(1, 24)));
    ASSERT_TRUE((*session)->encodeFrame(makePicture(64, 36, kQMPixelFormat2vuy, 0), t(2, 24), t(1, 24)));
    EXPECT_EQ((*session)->encodeFrame(nullptr, t(3, 24), t(1, 24)).error().kind, Kind::unsupportedInput);
    EXPECT_FALSE((*session)->encodeFrame(makePicture(64, 36, kQMPixelFormat2vuy, 0), t(3, 24), t(0, 24)));
    EXPECT_FALSE((*session)->encodeFrame(makePicture(64, 36, kQMPixelFormat2vuy, 0),
                                         QMMediaTime::invalidTime(), t(1, 24)));
    (*session)->completeFrames();
    ASSERT_EQ(collector.results.size(), 3U);
    EXPECT_EQ(collector.results[0].error().kind, Kind::unsupportedInput);
    EXPECT_NE(collector.results[0].error().message.find("SMPTE_240M_1995"), std::string::npos);
    EXPECT_EQ(collector.results[0].error().presentationTimeStamp, t(0, 24));
    EXPECT_EQ(collector.results[1].error().kind, Kind::unsupportedInput);
    // The session goes on after a refused picture.
    ASSERT_TRUE(collector.results[2]);
    EXPECT_EQ(collector.results[2]->presentationTimeStamp(), t(2, 24));
}

TEST(QMCompressionSessionTests, InvalidateAnswersQueuedPicturesAndRefusesLaterOnes) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> firstAnswered;
    std::atomic<bool> first{true};
    std::mutex lock;
    std::vector<QMExpected<QMSampleBuffer, QMCompressionError>> results;
    QMCompressionSettings settings = settingsFor(QMCompressionCodec::proRes422Proxy, 64, 36);
    settings.queueCapacity = 100000;
    auto session =
        QMCompressionSession::create(settings, [&](QMExpected<QMSampleBuffer, QMCompressionError> r) {
            if (first.exchange(false)) {
                firstAnswered.set_value();
            }
            released.wait(); // holds the worker on the first picture
            std::lock_guard guard(lock);
            results.push_back(std::move(r));
        });
    ASSERT_TRUE(session);
    const QMPixelBufferRef picture = makePicture(64, 36, kQMPixelFormat2vuy, 0);
    // Enough pictures that some are still queued (not taken by an encoder) when invalidation comes.
    int accepted = 0;
    for (; accepted < 16; ++accepted) {
        ASSERT_TRUE((*session)->encodeFrame(picture, t(accepted, 24), t(1, 24)));
    }
    firstAnswered.get_future().wait(); // the first picture is being answered
    std::thread invalidating([&] { (*session)->invalidate(); });
    // Pictures are taken until the invalidation lands; from then on they are refused at once.
    for (;;) {
        auto result = (*session)->encodeFrame(picture, t(accepted, 24), t(1, 24));
        if (!result) {
            EXPECT_EQ(result.error().kind, Kind::invalidated);
            break;
        }
        ++accepted;
    }
    release.set_value();
    invalidating.join();
    // Every picture answered once, in order: those already taken by an encoder (at most one per
    // encoder, never more than eight) are encoded, the queued rest are invalidated.
    ASSERT_EQ(results.size(), static_cast<std::size_t>(accepted));
    std::size_t encoded = 0;
    while (encoded < results.size() && results[encoded]) {
        ++encoded;
    }
    EXPECT_GE(encoded, 1U);
    EXPECT_LE(encoded, 8U);
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (i < encoded) {
            EXPECT_EQ(results[i]->presentationTimeStamp(), t(static_cast<std::int64_t>(i), 24));
            continue;
        }
        ASSERT_FALSE(results[i]) << i;
        EXPECT_EQ(results[i].error().kind, Kind::invalidated);
        EXPECT_EQ(results[i].error().presentationTimeStamp, t(static_cast<std::int64_t>(i), 24));
    }
    EXPECT_FALSE((*session)->encodeFrame(picture, t(accepted, 24), t(1, 24)));
}

} // namespace

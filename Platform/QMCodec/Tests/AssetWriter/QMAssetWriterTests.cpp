// The asset writer writes real movies through its inputs (ProRes encoded on the encoder's
// threads, PCM, timecode), never blocks an appending thread (a full queue answers not ready and a
// notification says when it is ready again), closes fragments on its timer while inputs stall,
// finishes on a thread of its own, and reports failures with the kind of the system error.

#include "QMCodecTestPictures.h"
#include "QuickTime/QMMovieChildProcess.h"
#include "QuickTime/QMMovieReadBack.h"
#include "QuickTime/QMMovieTestTakes.h"

#include <QMCodec/AssetWriter/QMAssetWriter.h>
#include <QMTestSupport/QMTemporaryFolder.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using namespace qm_movie_test;
using ErrorKind = QMAssetWriterError::Kind;

constexpr std::int32_t kWidth = 128;
constexpr std::int32_t kHeight = 72;
// Generous: the machine is shared and encoders run under load.
constexpr auto kPatience = std::chrono::seconds(60);

// A fragment timer the test ticks itself.
class ManualTimer final : public QMAssetWriterFragmentTimer {
public:
    struct Shared {
        std::mutex lock;
        std::function<void()> tick;
    };
    explicit ManualTimer(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    void start(std::uint64_t, std::function<void()> tick) override {
        std::lock_guard guard(shared_->lock);
        shared_->tick = std::move(tick);
    }
    void stop() override {
        std::lock_guard guard(shared_->lock);
        shared_->tick = nullptr;
    }

private:
    std::shared_ptr<Shared> shared_;
};

// Something a writer's thread reports, waited for by the test.
class Signal {
public:
    void raise() {
        std::lock_guard guard(lock_);
        ++count_;
        changed_.notify_all();
    }
    bool waitFor(int count) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, kPatience, [&] { return count_ >= count; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int count_ = 0;
};

QMSampleBuffer pictureSample(const QMPixelBufferRef& picture, int frame,
                             const QMMediaTime& frameDuration = kFrameDuration) {
    QMVideoFormat video;
    video.codec = picture->pixelFormat();
    video.width = picture->width();
    video.height = picture->height();
    const QMMediaTime pts = QMMediaTimeMultiplyByRatio(frameDuration, frame, 1);
    return QMSampleBuffer::makeWithPixelBuffer(picture, QMMakeFormatDescription(video),
                                               {frameDuration, pts, QMMediaTime::invalidTime()})
        .value();
}

// `frames` frames of stereo 32-bit PCM from `firstFrame` at 48 kHz, as capture delivers it.
QMSampleBuffer capturedAudio(std::int64_t firstFrame, std::size_t frames) {
    QMAudioFormat audio;
    audio.bitsPerChannel = 32;
    std::vector<std::int32_t> values(frames * 2);
    for (std::size_t index = 0; index < values.size(); ++index) {
        values[index] = static_cast<std::int32_t>((firstFrame * 2 + static_cast<std::int64_t>(index)) << 12);
    }
    std::vector<std::uint8_t> bytes(values.size() * sizeof(std::int32_t));
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return QMSampleBuffer::makeWithBlock(QMBlockBuffer(std::move(bytes)), QMMakeFormatDescription(audio),
                                         frames,
                                         {{QMMediaTime::make(1, 48000), QMMediaTime::make(firstFrame, 48000),
                                           QMMediaTime::invalidTime()}},
                                         {8})
        .value();
}

QMCompressionSettings proResSettings(std::int32_t width = kWidth, std::int32_t height = kHeight,
                                     const QMMediaTime& frameDuration = kFrameDuration) {
    QMCompressionSettings settings;
    settings.codec = QMCompressionCodec::proRes422HQ;
    settings.width = width;
    settings.height = height;
    settings.frameDuration = frameDuration;
    return settings;
}

// The raster and rate of a take's pictures and timecode.
struct TakeShape {
    std::int32_t width = kWidth;
    std::int32_t height = kHeight;
    QMMediaTime frameDuration = kFrameDuration;
    std::uint32_t timecodeQuanta = 30;
};

// A writer of ProRes video, stereo PCM and timecode, its timer ticked by the test.
struct Take {
    TakeShape shape;
    std::shared_ptr<QMAssetWriter> writer;
    std::shared_ptr<QMAssetWriterInput> video =
        QMAssetWriterInput::makeVideo(proResSettings(shape.width, shape.height, shape.frameDuration));
    std::shared_ptr<QMAssetWriterInput> audio = QMAssetWriterInput::makeAudio({});
    std::shared_ptr<QMAssetWriterInput> timecode =
        QMAssetWriterInput::makeTimecode(timecodeFormat(shape.frameDuration, shape.timecodeQuanta));
    std::shared_ptr<ManualTimer::Shared> timer = std::make_shared<ManualTimer::Shared>();
    Signal fragments;
    // The moving pattern repeats every few frames: making a full-raster picture costs the test more
    // than encoding it.
    static constexpr std::size_t kDistinctPictures = 8;
    std::vector<QMPixelBufferRef> pictures;

    explicit Take(const std::filesystem::path& path, QMMediaTime fragmentInterval = QMMediaTime::make(1, 1),
                  TakeShape takeShape = {})
        : shape(takeShape) {
        QMAssetWriterOptions options;
        options.fragmentInterval = fragmentInterval;
        options.fragmentTimer = std::make_unique<ManualTimer>(timer);
        options.fragmentWritten = [this](const QMMovieFragmentReport&) { fragments.raise(); };
        writer = QMAssetWriter::make(path, QMAssetWriterFileType::quickTimeMovie, std::move(options)).value();
        audio->setLanguageCode("eng");
        EXPECT_TRUE(writer->addInput(video));
        EXPECT_TRUE(writer->addInput(audio));
        EXPECT_TRUE(writer->addInput(timecode));
    }

    void tick() {
        std::function<void()> tick;
        {
            std::lock_guard guard(timer->lock);
            tick = timer->tick;
        }
        ASSERT_TRUE(tick) << "the fragment timer was not started";
        tick();
    }

    // Appends frame `index` with its audio (a frame's worth at 48 kHz, 1601 or 1602 sample frames
    // at 29.97), waiting for the video input's readiness as a capture thread would poll it.
    void appendFrame(int index) {
        // Bounded by time, not by a count of polls: on a loaded machine the encoder lanes may take a
        // while to free a slot, and the bound only catches an input that never becomes ready.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!video->isReadyForMoreMediaData()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the video input never became ready";
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto slot = static_cast<std::size_t>(index) % kDistinctPictures;
        while (pictures.size() <= slot) {
            pictures.push_back(qm_codec_test::makePicture(shape.width, shape.height, kQMPixelFormatV210,
                                                          static_cast<int>(pictures.size())));
        }
        ASSERT_TRUE(video->append(pictureSample(pictures[slot], index, shape.frameDuration)));
        const auto audioFrameAt = [this](int frame) {
            return static_cast<std::int64_t>(frame) * 48000 * shape.frameDuration.value /
                   shape.frameDuration.timescale;
        };
        const std::int64_t first = audioFrameAt(index);
        const std::int64_t next = audioFrameAt(index + 1);
        ASSERT_TRUE(audio->append(capturedAudio(first, static_cast<std::size_t>(next - first))));
    }

    // Records `frames` frames with their audio under one timecode sample starting at
    // `timecodeFrame`, then marks every input finished.
    void record(int frames, std::uint32_t timecodeFrame) {
        ASSERT_TRUE(timecode->append(
            timecodeSample(timecodeFormat(shape.frameDuration, shape.timecodeQuanta), timecodeFrame,
                           QMMediaTime::zero(), QMMediaTimeMultiplyByRatio(shape.frameDuration, frames, 1))));
        for (int frame = 0; frame < frames; ++frame) {
            appendFrame(frame);
        }
        video->markAsFinished();
        audio->markAsFinished();
        timecode->markAsFinished();
    }

    // Finishes and waits for the completion; the thread it came on.
    std::thread::id finish() {
        Signal done;
        std::thread::id completionThread;
        writer->finishWriting([&] {
            completionThread = std::this_thread::get_id();
            done.raise();
        });
        EXPECT_TRUE(done.waitFor(1)) << "no completion";
        return completionThread;
    }
};

// Reads a take back and checks what every take holds: `frames` ProRes HQ pictures that decode, each
// `frameDuration` long, timecode 01:00:00:00, and stereo 24-bit PCM at 48 kHz as long as the
// pictures. None, with a failure, when the movie does not read or lacks a stream.
std::optional<Movie> readProResTake(const std::filesystem::path& path, int frames,
                                    const QMMediaTime& frameDuration) {
    auto movie = readMovie(path);
    if (!movie || movie->firstOf(AVMEDIA_TYPE_VIDEO) == nullptr ||
        movie->firstOf(AVMEDIA_TYPE_AUDIO) == nullptr) {
        ADD_FAILURE() << "the take does not read back with a video and an audio stream";
        return std::nullopt;
    }
    const Stream& picture = *movie->firstOf(AVMEDIA_TYPE_VIDEO);
    const Stream& sound = *movie->firstOf(AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(picture.codec, AV_CODEC_ID_PRORES);
    EXPECT_EQ(picture.codecTag, fourCC("apch"));
    EXPECT_EQ(picture.packets.size(), static_cast<std::size_t>(frames));
    EXPECT_EQ(decodedFrameCount(picture), frames);
    // Times in the track's time base against frame times in the frame duration's timescale.
    const std::int64_t perTick = static_cast<std::int64_t>(picture.timeBase.num) * frameDuration.timescale;
    for (std::size_t index = 0; index < picture.packets.size(); ++index) {
        const Packet& packet = picture.packets[index];
        EXPECT_EQ(packet.pts * perTick,
                  static_cast<std::int64_t>(index) * frameDuration.value * picture.timeBase.den)
            << "frame " << index;
        EXPECT_EQ(packet.duration * perTick, frameDuration.value * picture.timeBase.den) << "frame " << index;
    }
    EXPECT_EQ(picture.metadata.count("timecode") ? picture.metadata.at("timecode") : "", "01:00:00:00");
    EXPECT_EQ(sound.codec, AV_CODEC_ID_PCM_S24LE);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleRate, 48000);
    std::int64_t audioFrames = 0;
    for (const Packet& packet : sound.packets) {
        audioFrames += static_cast<std::int64_t>(packet.data.size() / 6);
    }
    EXPECT_EQ(audioFrames, frames * 48000 * frameDuration.value / frameDuration.timescale);
    return movie;
}

TEST(QMAssetWriterTests, WritesAProResTakeWithPCMAndTimecodeAndFinishesOnItsOwnThread) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    const auto path = folder.path() / "take.mov";
    constexpr int kFrames = 30;
    {
        Take take(path);
        take.writer->setMetadata(
            {{QMMovieMetadataItem::KeySpace::quickTimeMetadata, "com.apple.quicktime.description",
              QMMovieMetadataValue::utf8("Take one"), "", ""}});
        ASSERT_TRUE(take.writer->startWriting()) << take.writer->error()->message;
        EXPECT_EQ(take.writer->status(), QMAssetWriterStatus::writing);
        take.writer->startSession(QMMediaTime::zero());
        take.record(kFrames, 108000);
        EXPECT_FALSE(take.video->isReadyForMoreMediaData());
        EXPECT_NE(take.finish(), std::this_thread::get_id());
        EXPECT_EQ(take.writer->status(), QMAssetWriterStatus::completed);
        EXPECT_FALSE(take.writer->error());
        EXPECT_FALSE(take.video->append(
            pictureSample(qm_codec_test::makePicture(kWidth, kHeight, kQMPixelFormatV210, 0), kFrames)));
    }
    const auto movie = readProResTake(path, kFrames, kFrameDuration);
    ASSERT_TRUE(movie);
    const Stream* sound = movie->firstOf(AVMEDIA_TYPE_AUDIO);
    EXPECT_EQ(sound->metadata.count("language") ? sound->metadata.at("language") : "", "eng");
    EXPECT_EQ(movie->metadata.count("com.apple.quicktime.description")
                  ? movie->metadata.at("com.apple.quicktime.description")
                  : "",
              "Take one");
    expectCompleteMovieLayout(readFile(path), kFrames);
}

// A full-raster take at the highest rate a set records: what the encoder and the file make of real
// pictures, not of the small ones the other tests use to stay quick.
TEST(QMAssetWriterTests, AFullRasterTakeAt5994HasTheFramesTimingAndSizeOfProResHQ) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    const auto path = folder.path() / "take-1080p5994.mov";
    const TakeShape shape{1920, 1080, QMMediaTime::make(1001, 60000), 60};
    constexpr int kFrames = 120;
    {
        Take take(path, QMMediaTime::make(1, 1), shape);
        ASSERT_TRUE(take.writer->startWriting()) << take.writer->error()->message;
        take.writer->startSession(QMMediaTime::zero());
        // 01:00:00:00 at 60 frames a second.
        take.record(kFrames, 60 * 3600);
        take.finish();
        ASSERT_EQ(take.writer->status(), QMAssetWriterStatus::completed)
            << (take.writer->error() ? take.writer->error()->message : "");
    }
    const auto movie = readProResTake(path, kFrames, shape.frameDuration);
    ASSERT_TRUE(movie);
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(picture->profile, FF_PROFILE_PRORES_HQ);
    EXPECT_EQ(picture->width, 1920);
    EXPECT_EQ(picture->height, 1080);
    EXPECT_EQ(picture->format, AV_PIX_FMT_YUV422P10LE);

    // Nominal ProRes 422 HQ is about 220 Mbit/s at 1080p29.97, so about 440 Mbit/s at 59.94. The
    // encoder's rate follows the pictures' detail (the synthetic pattern gives somewhat below
    // nominal, sharper pictures run above it), and the PCM (2.3 Mbit/s) and headers add little, so
    // the band is generous: half to four times nominal. Below it the encoder is starving the
    // pictures; above it a card fills several times sooner than the rate an operator plans with.
    const double seconds = kFrames * 1001.0 / 60000.0;
    const double megabitsPerSecond =
        static_cast<double>(std::filesystem::file_size(path)) * 8 / seconds / 1e6;
    constexpr double kNominalMegabitsPerSecond = 440;
    std::printf("1080p59.94 ProRes 422 HQ take: %.0f Mbit/s (nominal %.0f, allowed %.0f to %.0f)\n",
                megabitsPerSecond, kNominalMegabitsPerSecond, kNominalMegabitsPerSecond * 0.5,
                kNominalMegabitsPerSecond * 4);
    EXPECT_GE(megabitsPerSecond, kNominalMegabitsPerSecond * 0.5);
    EXPECT_LE(megabitsPerSecond, kNominalMegabitsPerSecond * 4);
}

TEST(QMAssetWriterTests, ReadinessGoesFalseWhenTheEncoderQueueIsFullAndIsToldWhenItIsReadyAgain) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    auto writer =
        QMAssetWriter::make(folder.path() / "full.mov", QMAssetWriterFileType::quickTimeMovie).value();
    // Full-raster pictures take the encoder far longer than an append takes, so the producer
    // below outruns it and fills its bounded queue, as a capture thread would.
    auto video = QMAssetWriterInput::makeVideo(proResSettings(1920, 1080));
    // What the notifications said, in order.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<bool> told;
    video->setReadinessHandler([&](bool ready) {
        std::lock_guard guard(lock);
        told.push_back(ready);
        changed.notify_all();
    });
    const auto waitUntilLastTold = [&](bool ready) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, kPatience, [&] { return !told.empty() && told.back() == ready; });
    };
    ASSERT_TRUE(writer->addInput(video));
    ASSERT_TRUE(writer->startWriting());
    ASSERT_TRUE(waitUntilLastTold(true));
    writer->startSession(QMMediaTime::zero());
    const QMPixelBufferRef picture = qm_codec_test::makePicture(1920, 1080, kQMPixelFormatV210, 0, 40);
    int appended = 0;
    while (video->append(pictureSample(picture, appended))) {
        ++appended;
        ASSERT_LT(appended, 1000) << "the queue never filled";
    }
    // Refused without waiting and without failing the writer; the input said it was not ready.
    EXPECT_GT(appended, 0);
    EXPECT_EQ(writer->status(), QMAssetWriterStatus::writing);
    {
        std::lock_guard guard(lock);
        EXPECT_NE(std::find(told.begin(), told.end(), false), told.end());
        for (std::size_t index = 1; index < told.size(); ++index) {
            EXPECT_NE(told[index], told[index - 1]) << "only changes are told";
        }
    }
    ASSERT_TRUE(waitUntilLastTold(true)) << "no notification of readiness";
    EXPECT_TRUE(video->isReadyForMoreMediaData());
    EXPECT_TRUE(video->append(pictureSample(picture, appended)));
    ++appended;

    video->markAsFinished();
    Signal done;
    writer->finishWriting([&] { done.raise(); });
    ASSERT_TRUE(done.waitFor(1));
    EXPECT_EQ(writer->status(), QMAssetWriterStatus::completed);
    const auto movie = readMovie(folder.path() / "full.mov", false);
    ASSERT_TRUE(movie);
    ASSERT_NE(movie->firstOf(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_EQ(movie->firstOf(AVMEDIA_TYPE_VIDEO)->packets.size(), static_cast<std::size_t>(appended));
}

TEST(QMAssetWriterTests, TheTimerClosesTheFragmentWhileInputsStallAndPassThroughSamplesGoAsTheyAre) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    const auto path = folder.path() / "stall.mov";
    const auto timer = std::make_shared<ManualTimer::Shared>();
    Signal fragments;
    QMAssetWriterOptions options;
    // Fragments far longer than the take: only the timer closes one.
    options.fragmentInterval = QMMediaTime::make(600, 1);
    options.fragmentTimer = std::make_unique<ManualTimer>(timer);
    options.fragmentWritten = [&](const QMMovieFragmentReport&) { fragments.raise(); };
    auto writer =
        QMAssetWriter::make(path, QMAssetWriterFileType::quickTimeMovie, std::move(options)).value();
    const QMFormatDescriptionRef format = syntheticProResFormat();
    const auto video = QMAssetWriterInput::makePassThrough(format, kFrameDuration);
    ASSERT_TRUE(writer->addInput(video));
    ASSERT_TRUE(writer->startWriting());
    writer->startSession(QMMediaTime::zero());
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(video->isReadyForMoreMediaData());
        ASSERT_TRUE(video->append(syntheticFrame(format, frame)));
    }
    std::function<void()> tick;
    {
        std::lock_guard guard(timer->lock);
        tick = timer->tick;
    }
    ASSERT_TRUE(tick) << "the session did not start the fragment timer";
    tick();
    ASSERT_TRUE(fragments.waitFor(1));
    const auto movie = readMovie(path, false);
    ASSERT_TRUE(movie) << "the recording does not read while the inputs stall";
    const Stream* picture = movie->firstOf(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->packets.size(), 5U);
    for (std::size_t index = 0; index < picture->packets.size(); ++index) {
        EXPECT_TRUE(isSyntheticFrame(picture->packets[index].data, static_cast<int>(index)));
    }
    EXPECT_EQ(writer->status(), QMAssetWriterStatus::writing);
    // A tick with nothing appended since closes nothing.
    tick();
    writer->cancelWriting();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(QMAssetWriterTests, AVanishedFolderFailsTheWriterWithLocationMissing) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    const auto takeFolder = folder.path() / "card";
    std::filesystem::create_directory(takeFolder);
    Take take(takeFolder / "take.mov");
    ASSERT_TRUE(take.writer->startWriting());
    take.writer->startSession(QMMediaTime::zero());
    take.appendFrame(0);
    std::filesystem::remove_all(takeFolder);
    take.appendFrame(1);
    take.tick();
    take.finish();
    EXPECT_EQ(take.writer->status(), QMAssetWriterStatus::failed);
    ASSERT_TRUE(take.writer->error());
    EXPECT_EQ(take.writer->error()->kind, ErrorKind::locationMissing);
    EXPECT_EQ(take.writer->error()->systemError, ENOENT);
    EXPECT_FALSE(take.video->isReadyForMoreMediaData());
    EXPECT_FALSE(take.audio->append(capturedAudio(0, 100)));
}

TEST(QMAssetWriterTests, AFullVolumeFailsTheWriterWithDiskFullAndKeepsWhatWasWritten) {
    qm_test::TemporaryFolder folder("qm-asset-writer-full");
    const int result = runOnTinyVolume(folder.path(), 256, [&] {
        const auto path = folder.path() / "take.mov";
        std::uint64_t framesKept = 0;
        QMAssetWriterOptions options;
        options.fragmentInterval = QMMediaTimeMultiplyByRatio(kFrameDuration, 2, 1);
        options.fragmentTimer = std::make_unique<ManualTimer>(std::make_shared<ManualTimer::Shared>());
        options.fragmentWritten = [&](const QMMovieFragmentReport& report) {
            framesKept = report.samplesPerTrack[0];
        };
        auto writer = QMAssetWriter::make(path, QMAssetWriterFileType::quickTimeMovie, std::move(options));
        QM_CHILD_CHECK(writer, 1);
        const QMFormatDescriptionRef format = syntheticProResFormat();
        const auto video = QMAssetWriterInput::makePassThrough(format, kFrameDuration);
        const auto audio = QMAssetWriterInput::makeAudio({});
        QM_CHILD_CHECK((*writer)->addInput(video) && (*writer)->addInput(audio), 2);
        QM_CHILD_CHECK((*writer)->startWriting(), 3);
        (*writer)->startSession(QMMediaTime::zero());
        // Samples are written on the file thread: append until the writer says it failed.
        for (int index = 0; index < 100000 && (*writer)->status() == QMAssetWriterStatus::writing; ++index) {
            const std::int64_t first = static_cast<std::int64_t>(index) * 48048 / 30;
            const std::int64_t next = static_cast<std::int64_t>(index + 1) * 48048 / 30;
            if (!video->append(syntheticFrame(format, index)) ||
                !audio->append(capturedAudio(first, static_cast<std::size_t>(next - first)))) {
                std::this_thread::yield();
            }
        }
        QM_CHILD_CHECK((*writer)->status() == QMAssetWriterStatus::failed, 4);
        const auto error = (*writer)->error();
        QM_CHILD_CHECK(error && error->kind == ErrorKind::diskFull && error->systemError == ENOSPC, 5);
        QM_CHILD_CHECK(!video->isReadyForMoreMediaData() && !video->append(syntheticFrame(format, 0)), 6);
        Signal done;
        (*writer)->finishWriting([&] { done.raise(); });
        QM_CHILD_CHECK((*writer)->status() == QMAssetWriterStatus::failed, 7);
        writer->reset();
        const auto movie = readMovie(path, false);
        QM_CHILD_CHECK(movie && movie->firstOf(AVMEDIA_TYPE_VIDEO) != nullptr, 8);
        const Stream& picture = *movie->firstOf(AVMEDIA_TYPE_VIDEO);
        QM_CHILD_CHECK(framesKept > 0 && picture.packets.size() >= framesKept, 9);
        for (std::size_t index = 0; index < picture.packets.size(); ++index) {
            QM_CHILD_CHECK(isSyntheticFrame(picture.packets[index].data, static_cast<int>(index)), 10);
        }
        return 0;
    });
    if (result == kSkipExit) {
        GTEST_SKIP() << "no private mount namespace for a tmpfs here";
    }
    EXPECT_EQ(result, 0);
}

TEST(QMAssetWriterTests, StartingInAMissingFolderFailsWithLocationMissing) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    Take take(folder.path() / "absent" / "take.mov");
    EXPECT_FALSE(take.writer->startWriting());
    EXPECT_EQ(take.writer->status(), QMAssetWriterStatus::failed);
    ASSERT_TRUE(take.writer->error());
    EXPECT_EQ(take.writer->error()->kind, ErrorKind::locationMissing);
    EXPECT_FALSE(take.video->isReadyForMoreMediaData());
}

TEST(QMAssetWriterTests, CancellingStopsTheInputsAndRemovesTheFile) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    const auto path = folder.path() / "cancelled.mov";
    Take take(path);
    ASSERT_TRUE(take.writer->startWriting());
    take.writer->startSession(QMMediaTime::zero());
    for (int frame = 0; frame < 4; ++frame) {
        take.appendFrame(frame);
    }
    take.writer->cancelWriting();
    EXPECT_EQ(take.writer->status(), QMAssetWriterStatus::cancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(take.video->isReadyForMoreMediaData());
    EXPECT_FALSE(take.audio->append(capturedAudio(0, 100)));
    // A finish after the cancel still answers.
    take.finish();
    EXPECT_EQ(take.writer->status(), QMAssetWriterStatus::cancelled);
}

TEST(QMAssetWriterTests, AnAACInputEncodesOnTheAppendingThreadAndPlaysExactlyWhatWasAppended) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    const auto path = folder.path() / "take.mov";
    constexpr int kFrames = 30;
    const std::int64_t appended = static_cast<std::int64_t>(kFrames) * 48048 / 30;
    {
        auto writer = QMAssetWriter::make(path, QMAssetWriterFileType::quickTimeMovie).value();
        QMAssetWriterAudioSettings settings;
        settings.formatID = kQMAudioFormatMPEG4AAC;
        settings.bitRate = 128000;
        const auto audio = QMAssetWriterInput::makeAudio(settings);
        ASSERT_TRUE(writer->canAddInput(*audio));
        ASSERT_TRUE(writer->addInput(audio));
        ASSERT_TRUE(writer->startWriting()) << writer->error()->message;
        writer->startSession(QMMediaTime::zero());
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::int64_t first = static_cast<std::int64_t>(frame) * 48048 / 30;
            const std::int64_t next = static_cast<std::int64_t>(frame + 1) * 48048 / 30;
            ASSERT_TRUE(audio->append(capturedAudio(first, static_cast<std::size_t>(next - first))));
        }
        audio->markAsFinished();
        Signal done;
        writer->finishWriting([&] { done.raise(); });
        ASSERT_TRUE(done.waitFor(1)) << "no completion";
        EXPECT_EQ(writer->status(), QMAssetWriterStatus::completed);
        EXPECT_FALSE(writer->error());
    }
    // The encoder's tail came with the finish, and the edit skips its 1024 frames of priming.
    expectAACTrack(path, 2, 48000, 1024, appended, true);
}

TEST(QMAssetWriterTests, RefusesWhatTheFileCannotHold) {
    qm_test::TemporaryFolder folder("qm-asset-writer");
    const auto mpeg4 = QMAssetWriter::make(folder.path() / "take.mp4", QMAssetWriterFileType::mpeg4);
    ASSERT_FALSE(mpeg4);
    EXPECT_EQ(mpeg4.error().kind, ErrorKind::unsupportedFileType);

    auto writer =
        QMAssetWriter::make(folder.path() / "take.mov", QMAssetWriterFileType::quickTimeMovie).value();
    QMAssetWriterAudioSettings aac;
    aac.formatID = kQMAudioFormatMPEG4AAC;
    aac.bitRate = 128000;
    aac.channels = 6; // AAC tracks are mono or stereo
    const auto aacInput = QMAssetWriterInput::makeAudio(aac);
    EXPECT_FALSE(writer->canAddInput(*aacInput));
    const auto added = writer->addInput(aacInput);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().kind, ErrorKind::invalidRequest);

    const auto video = QMAssetWriterInput::makeVideo(proResSettings());
    ASSERT_TRUE(writer->addInput(video));
    EXPECT_FALSE(writer->canAddInput(*video)) << "an input belongs to one writer";
    ASSERT_TRUE(writer->startWriting());
    EXPECT_FALSE(writer->canAddInput(*QMAssetWriterInput::makeAudio({}))) << "inputs come before the start";
    // Before the session starts nothing is taken, and nothing fails.
    EXPECT_FALSE(
        video->append(pictureSample(qm_codec_test::makePicture(kWidth, kHeight, kQMPixelFormatV210, 0), 0)));
    EXPECT_EQ(writer->status(), QMAssetWriterStatus::writing);
    writer->startSession(QMMediaTime::zero());
    // A video input with output settings takes pictures; encoded bytes fail the writer.
    EXPECT_FALSE(video->append(timecodeSample(timecodeFormat(), 0, QMMediaTime::zero(), kFrameDuration)));
    EXPECT_EQ(writer->status(), QMAssetWriterStatus::failed);
    EXPECT_EQ(writer->error()->kind, ErrorKind::invalidRequest);
}

} // namespace

// The asset writer's overhead over the bare encoder: one 1080p59.94 ProRes 422 HQ take from
// 'v210' pictures, through the compression session alone and through the asset writer (the same
// session behind a video input, the file thread writing the fragmented movie, the finish writing
// the complete one in place). Both run by turns in one benchmark, so they share the machine's
// load; the overhead is the writer's time over the encoder's. Target: at most 10%.

#include "QMCodecTestPictures.h"

#include <QMCodec/AssetWriter/QMAssetWriter.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdlib.h>

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr int kFrames = 120;
constexpr int kDistinctPictures = 8;
constexpr int kGrain = 24;
constexpr double kTargetOverheadPercent = 10;
const QMMediaTime kFrameDuration = QMMediaTime::make(1001, 60000);

QMCompressionSettings proResHQ() {
    QMCompressionSettings settings;
    settings.codec = QMCompressionCodec::proRes422HQ;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.frameDuration = kFrameDuration;
    return settings;
}

QMMediaTime ptsOf(int frame) {
    return QMMediaTime::make(1001 * static_cast<std::int64_t>(frame), 60000);
}

double encodeBare(const std::vector<QMPixelBufferRef>& pictures) {
    auto session =
        QMCompressionSession::create(proResHQ(), [](QMExpected<QMSampleBuffer, QMCompressionError>) {});
    if (!session) {
        return -1;
    }
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        (*session)->encodeFrame(pictures[static_cast<std::size_t>(frame % kDistinctPictures)], ptsOf(frame),
                                kFrameDuration);
    }
    (*session)->completeFrames();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double writeTake(const std::vector<QMPixelBufferRef>& pictures, const std::filesystem::path& path) {
    QMAssetWriterOptions options;
    options.finishInPlace = true;
    auto writer = QMAssetWriter::make(path, QMAssetWriterFileType::quickTimeMovie, std::move(options));
    if (!writer) {
        return -1;
    }
    const auto video = QMAssetWriterInput::makeVideo(proResHQ());
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    // The producer waits for readiness the way a capture path would be told of it.
    video->setReadinessHandler([&](bool) { changed.notify_all(); });
    if (!(*writer)->addInput(video) || !(*writer)->startWriting()) {
        return -1;
    }
    const auto started = std::chrono::steady_clock::now();
    (*writer)->startSession(QMMediaTime::zero());
    for (int frame = 0; frame < kFrames; ++frame) {
        QMVideoFormat format;
        const QMPixelBufferRef& picture = pictures[static_cast<std::size_t>(frame % kDistinctPictures)];
        format.codec = picture->pixelFormat();
        format.width = kWidth;
        format.height = kHeight;
        const auto sample =
            QMSampleBuffer::makeWithPixelBuffer(picture, QMMakeFormatDescription(format),
                                                {kFrameDuration, ptsOf(frame), QMMediaTime::invalidTime()})
                .value();
        while (!video->append(sample)) {
            if ((*writer)->status() != QMAssetWriterStatus::writing) {
                return -1;
            }
            std::unique_lock guard(lock);
            changed.wait_for(guard, std::chrono::milliseconds(5),
                             [&] { return video->isReadyForMoreMediaData(); });
        }
    }
    video->markAsFinished();
    (*writer)->finishWriting([&] {
        std::lock_guard guard(lock);
        done = true;
        changed.notify_all();
    });
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return done; });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return (*writer)->status() == QMAssetWriterStatus::completed ? seconds : -1;
}

void BM_AssetWriterOverProResHQ1080p59_94(benchmark::State& state) {
    std::vector<QMPixelBufferRef> pictures;
    for (int frame = 0; frame < kDistinctPictures; ++frame) {
        pictures.push_back(qm_codec_test::makePicture(kWidth, kHeight, kQMPixelFormatV210, frame, kGrain));
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-asset-writer-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    double bare = 0;
    double written = 0;
    int take = 0;
    for (auto _ : state) {
        const double encoderSeconds = encodeBare(pictures);
        const auto path = folder / ("take-" + std::to_string(take++) + ".mov");
        const double writerSeconds = writeTake(pictures, path);
        std::filesystem::remove(path);
        if (encoderSeconds < 0 || writerSeconds < 0) {
            state.SkipWithError("the encoder or the writer failed");
            break;
        }
        bare += encoderSeconds;
        written += writerSeconds;
    }
    std::filesystem::remove_all(folder);
    if (bare > 0) {
        state.counters["encoder_fps"] = kFrames * take / bare;
        state.counters["writer_fps"] = kFrames * take / written;
        state.counters["overhead_percent"] = (written / bare - 1) * 100;
        state.counters["target_overhead_percent"] = kTargetOverheadPercent;
    }
}

BENCHMARK(BM_AssetWriterOverProResHQ1080p59_94)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

} // namespace

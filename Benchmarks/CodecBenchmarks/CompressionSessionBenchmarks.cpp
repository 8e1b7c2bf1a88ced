// Throughput and quality of the compression session at 1080p 10-bit 4:2:2 ('v210' in, as capture
// cards deliver it): frames per second through the whole session (pixel transfer, encode, sample
// buffer), and PSNR of the decoded samples against the source. Target: one stream of each codec
// (ProRes 422 HQ, DNxHR HQX, AVC-Intra 100 and 50, HEVC Main10) in real time, 59.94 frames per
// second.

#include "QMCodecTestPictures.h"

#include <QMCodec/Compression/QMCompressionSession.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr int kBatch = 60;
constexpr int kDistinctPictures = 8;
// Noise of a camera picture, in 10-bit codes; a clean gradient would flatter the encoders.
constexpr int kGrain = 24;
constexpr double kTargetFramesPerSecond = 60000.0 / 1001.0;

AVCodecID decoderFor(QMCompressionCodec codec) {
    switch (codec) {
    case QMCompressionCodec::dnxhr:
        return AV_CODEC_ID_DNXHD;
    case QMCompressionCodec::avcIntra50:
    case QMCompressionCodec::avcIntra100:
    case QMCompressionCodec::h264:
        return AV_CODEC_ID_H264;
    case QMCompressionCodec::hevc:
    case QMCompressionCodec::hevcMain10:
        return AV_CODEC_ID_HEVC;
    default:
        return AV_CODEC_ID_PRORES;
    }
}

void encodeBatches(benchmark::State& state, QMCompressionCodec codec, const char* encoderName) {
    std::vector<QMPixelBufferRef> pictures;
    for (int frame = 0; frame < kDistinctPictures; ++frame) {
        pictures.push_back(qm_codec_test::makePicture(kWidth, kHeight, kQMPixelFormatV210, frame, kGrain));
    }
    QMCompressionSettings settings;
    settings.codec = codec;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.frameDuration = QMMediaTime::make(1001, 60000);
    settings.color = {std::string(kQMImageBufferColorPrimaries_ITU_R_709_2),
                      std::string(kQMImageBufferTransferFunction_ITU_R_709_2),
                      std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2), "", std::nullopt};
    settings.encoderName = encoderName;

    std::mutex lock;
    std::vector<QMSampleBuffer> lastPictures; // the first kDistinctPictures samples, for PSNR
    std::size_t failures = 0;
    std::size_t bytes = 0;
    auto session =
        QMCompressionSession::create(settings, [&](QMExpected<QMSampleBuffer, QMCompressionError> r) {
            std::lock_guard guard(lock);
            if (!r) {
                ++failures;
                return;
            }
            bytes += r->totalSampleSize();
            if (lastPictures.size() < static_cast<std::size_t>(kDistinctPictures)) {
                lastPictures.push_back(r.value());
            }
        });
    if (!session) {
        state.SkipWithError(session.error().message.c_str());
        return;
    }
    state.SetLabel((*session)->encoderName());
    std::int64_t frame = 0;
    // One take: pictures keep coming and the session completes once, at the end (an encoder that
    // holds pictures ends its stream there), so the rate is taken over the whole take.
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i, ++frame) {
            (*session)->encodeFrame(pictures[static_cast<std::size_t>(frame % kDistinctPictures)],
                                    QMMediaTime::make(1001 * frame, 60000), QMMediaTime::make(1001, 60000));
        }
    }
    (*session)->completeFrames();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    const auto frames = static_cast<double>(frame);
    state.counters["fps"] = frames / elapsed.count();
    state.counters["target_fps"] = kTargetFramesPerSecond;
    state.counters["Mbit_per_frame"] = static_cast<double>(bytes) * 8 / 1e6 / frames;
    state.counters["failures"] = static_cast<double>(failures);

    const qm_codec_test::DecodedStream decoded = qm_codec_test::decode(decoderFor(codec), lastPictures);
    // Pictures coded at another raster (AVC-Intra 50) are not compared: no PSNR is printed.
    if (decoded.frames.empty() || decoded.frames.front()->width == kWidth) {
        double worst = 99;
        for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
            worst = std::min(worst, qm_codec_test::psnr(*decoded.frames[i], *pictures[i]));
        }
        state.counters["psnr_dB_min"] = decoded.frames.empty() ? 0 : worst;
    }
}

void BM_ProResHQ1080p10bit_prores_ks(benchmark::State& state) {
    encodeBatches(state, QMCompressionCodec::proRes422HQ, "prores_ks");
}
void BM_ProResHQ1080p10bit_prores_aw(benchmark::State& state) {
    encodeBatches(state, QMCompressionCodec::proRes422HQ, "prores_aw");
}
void BM_DNxHRHQX1080p10bit(benchmark::State& state) {
    encodeBatches(state, QMCompressionCodec::dnxhr, "");
}

void BM_AVCIntra100_1080p10bit(benchmark::State& state) {
    encodeBatches(state, QMCompressionCodec::avcIntra100, "");
}
void BM_AVCIntra50_1080p10bit(benchmark::State& state) {
    encodeBatches(state, QMCompressionCodec::avcIntra50, "");
}
void BM_HEVCMain10_1080p10bit(benchmark::State& state) {
    encodeBatches(state, QMCompressionCodec::hevcMain10, "");
}

BENCHMARK(BM_ProResHQ1080p10bit_prores_ks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_ProResHQ1080p10bit_prores_aw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_DNxHRHQX1080p10bit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AVCIntra100_1080p10bit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AVCIntra50_1080p10bit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_HEVCMain10_1080p10bit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

// Pixel transfer at 1080p from 'v210' (what capture cards deliver) into what the encoders take and
// what the record resize writes: frames per second of one session on one thread. Target: one stream
// in real time, 59.94 frames per second, with the rest of the frame's time left to the encoder.

#include "QMCodecTestPictures.h"

#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;
constexpr double kTargetFramesPerSecond = 60000.0 / 1001.0;

// Planes of an encoder's input frame, owned here.
struct PlanarFrame {
    std::vector<std::byte> memory;
    QMPlanarImage image;

    PlanarFrame(QMPlanarPixelFormat format, std::int32_t width, std::int32_t height) {
        const bool tenBit = format == QMPlanarPixelFormat::yuv420p10 ||
                            format == QMPlanarPixelFormat::yuv422p10 ||
                            format == QMPlanarPixelFormat::yuv444p10;
        const bool halfWidth = format != QMPlanarPixelFormat::yuv444p10;
        const bool halfHeight =
            format == QMPlanarPixelFormat::yuv420p || format == QMPlanarPixelFormat::yuv420p10;
        const std::size_t sample = tenBit ? 2 : 1;
        const auto lumaStride = static_cast<std::size_t>(width) * sample;
        const std::size_t chromaStride =
            halfWidth ? (static_cast<std::size_t>(width) + 1) / 2 * sample : lumaStride;
        const auto chromaRows = static_cast<std::size_t>(halfHeight ? (height + 1) / 2 : height);
        memory.resize(lumaStride * static_cast<std::size_t>(height) + 2 * chromaStride * chromaRows);
        image.format = format;
        image.width = width;
        image.height = height;
        image.planes = {memory.data(), memory.data() + lumaStride * static_cast<std::size_t>(height),
                        memory.data() + lumaStride * static_cast<std::size_t>(height) +
                            chromaStride * chromaRows};
        image.bytesPerRow = {lumaStride, chromaStride, chromaStride};
    }
};

void report(benchmark::State& state, std::int64_t frames) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["target_fps"] = kTargetFramesPerSecond;
}

void toPlanar(benchmark::State& state, QMPlanarPixelFormat format, std::int32_t width) {
    const QMPixelBufferRef source = qm_codec_test::makePicture(kWidth, kHeight, kQMPixelFormatV210, 0, 24);
    PlanarFrame frame(format, width, kHeight);
    QMPixelTransferSession session;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!session.transfer(*source, frame.image)) {
            state.SkipWithError("transfer refused");
            return;
        }
        ++frames;
    }
    report(state, frames);
}

void toBuffer(benchmark::State& state, std::uint32_t format, std::int32_t width, std::int32_t height) {
    const QMPixelBufferRef source = qm_codec_test::makePicture(kWidth, kHeight, kQMPixelFormatV210, 0, 24);
    const QMPixelBufferRef destination = QMPixelBuffer::create(width, height, format);
    QMPixelTransferSession session;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!session.transfer(*source, *destination)) {
            state.SkipWithError("transfer refused");
            return;
        }
        ++frames;
    }
    report(state, frames);
}

// ProRes 422, DNxHR HQX and AVC-Intra 100 input: an unpack, no conversion.
void BM_V210ToYUV422P10(benchmark::State& state) {
    toPlanar(state, QMPlanarPixelFormat::yuv422p10, kWidth);
}
// HEVC Main10 input: chroma halved vertically.
void BM_V210ToYUV420P10(benchmark::State& state) {
    toPlanar(state, QMPlanarPixelFormat::yuv420p10, kWidth);
}
// AVC-Intra 50 input: scaled to 1440 wide as well.
void BM_V210ToYUV420P10At1440(benchmark::State& state) {
    toPlanar(state, QMPlanarPixelFormat::yuv420p10, 1440);
}
// H.264 and HEVC Main input: 8-bit 4:2:0.
void BM_V210ToYUV420P(benchmark::State& state) {
    toPlanar(state, QMPlanarPixelFormat::yuv420p, kWidth);
}
// The wide route of the record resize: 'v210' to 'v216' at the same raster.
void BM_V210ToV216(benchmark::State& state) {
    toBuffer(state, kQMPixelFormatV216, kWidth, kHeight);
}
// The record resize at 720p, staying in 'v210'.
void BM_V210To720pV210(benchmark::State& state) {
    toBuffer(state, kQMPixelFormatV210, 1280, 720);
}

BENCHMARK(BM_V210ToYUV422P10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_V210ToYUV420P10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_V210ToYUV420P10At1440)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_V210ToYUV420P)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_V210ToV216)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_V210To720pV210)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Per-pixel cost of the preview colour functions the strip renderer and spot meter call, and the
// per-request cost of a preview LUT cache hit (one file examination plus bookkeeping).

#include <QMColorProcessing/Monitor/MonitorSpotMeterPolicy.h>
#include <QMColorProcessing/Preview/PreviewColorPipeline.h>
#include <QMColorProcessing/Preview/PreviewHDRToneMapping.h>
#include <QMColorProcessing/Preview/PreviewLUTCache.h>
#include <QMMedia/QMPixelFormat.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using P = PreviewColorPipeline;
using Contract = QMCoreVideoFrameSignalContract;

// One 1920-pixel row of 10-bit codes through the fixed decoder.
void BM_YCbCr10RowToRGB709(benchmark::State& state) {
    for (auto _ : state) {
        for (int x = 0; x < 1920; ++x) {
            benchmark::DoNotOptimize(P::yCbCr10ToRGB709(static_cast<float>(64 + x % 876), 400, 600));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1920);
}
BENCHMARK(BM_YCbCr10RowToRGB709);

// Rec.2020 SDR through the general decoder and the primaries conversion.
void BM_Rec2020RowToRec709(benchmark::State& state) {
    for (auto _ : state) {
        for (int x = 0; x < 1920; ++x) {
            const auto rgb =
                P::yCbCrToRGBSignal(static_cast<float>(64 + x % 876), 400, 600, 10, Contract::Matrix::rec2020,
                                    Contract::QuantizationRange::narrow, false);
            benchmark::DoNotOptimize(P::sourceSignalRGBToRec709(rgb, Contract::RGBPrimaries::rec2020));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1920);
}
BENCHMARK(BM_Rec2020RowToRec709);

// HLG tone mapping to SDR, one pixel at a time.
void BM_HLGRowToSDR(benchmark::State& state) {
    for (auto _ : state) {
        for (int x = 0; x < 1920; ++x) {
            const float v = static_cast<float>(x) / 1920.0f;
            benchmark::DoNotOptimize(
                PreviewHDRToneMapping::signalRec709({v, 0.5f, 1.0f - v}, Contract::RGBTransfer::hlg));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1920);
}
BENCHMARK(BM_HLGRowToSDR);

// One spot-meter style sample of a 1080p v210 frame.
void BM_SampleV210Pixel(benchmark::State& state) {
    const auto buffer = QMPixelBuffer::create(1920, 1080, kQMPixelFormatV210);
    const Contract contract(VideoColorSpace::rec709, Contract::Matrix::rec709,
                            Contract::QuantizationRange::narrow, Contract::RGBPrimaries::rec709,
                            Contract::RGBTransfer::rec709);
    std::int64_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(P::sampleGammaEncodedRGB(*buffer, x, 540, contract, false));
        x = (x + 7) % 1920;
    }
}
BENCHMARK(BM_SampleV210Pixel);

// A cache hit: the request examines the file and hands back the cached texture.
void BM_PreviewLUTCacheHit(benchmark::State& state) {
    auto device = QMGPUDevice::systemDefault();
    if (!device) {
        state.SkipWithError(device.error().message.c_str());
        return;
    }
    const auto path = std::filesystem::temp_directory_path() /
                      ("preview-lut-bench-" + std::to_string(::getpid()) + ".cube");
    {
        std::ofstream file(path);
        file << "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
    }
    PreviewLUTCache cache;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.texture(path, *device.value()));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PreviewLUTCacheHit);

} // namespace

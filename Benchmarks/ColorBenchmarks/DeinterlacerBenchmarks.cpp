// Deinterlacing one 1920 × 1080 interlaced frame in each format, on the GPU (whatever device EGL
// gives: Mesa's software rasteriser on machines without a GPU) and on the processor.

#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMMedia/QMPixelFormat.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1080;

// Noise with strong combing on every other row: both branches of the kernels run.
QMPixelBufferRef makeInterlacedFrame(std::uint32_t format) {
    QMPixelBufferRef frame = QMPixelBuffer::create(kWidth, kHeight, format);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> noise(0, 40);
    auto* bytes = reinterpret_cast<std::uint8_t*>(frame->bytes().data());
    for (std::int32_t y = 0; y < kHeight; ++y) {
        std::uint8_t* row = bytes + static_cast<std::size_t>(y) * frame->bytesPerRow();
        const int base = (y % 2 == 0) ? 40 : 160;
        for (std::size_t i = 0; i < frame->bytesPerRow(); ++i) {
            row[i] = static_cast<std::uint8_t>(base + noise(random));
        }
        if (format == kQMPixelFormatV210) {
            // Keep the top two bits of every word clear, as real v210 has them.
            for (std::size_t i = 3; i < frame->bytesPerRow(); i += 4) {
                row[i] &= 0x3F;
            }
        }
    }
    return frame;
}

void deinterlaceOnGPU(benchmark::State& state, std::uint32_t format) {
    if (!QMGPUDevice::systemDefault()) {
        state.SkipWithError("no GPU device");
        return;
    }
    QMDeinterlacer deinterlacer;
    if (!deinterlacer.configure()) {
        state.SkipWithError("the deinterlace kernels did not build");
        return;
    }
    const QMPixelBufferRef source = makeInterlacedFrame(format);
    QMPixelBufferRef frame = QMPixelBuffer::create(kWidth, kHeight, format);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(frame->bytes().data(), source->bytes().data(), source->bytes().size());
        state.ResumeTiming();
        if (!deinterlacer.apply(frame.get())) {
            state.SkipWithError("apply failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void deinterlaceOnCPU(benchmark::State& state, std::uint32_t format) {
    const QMPixelBufferRef source = makeInterlacedFrame(format);
    QMPixelBufferRef frame = QMPixelBuffer::create(kWidth, kHeight, format);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(frame->bytes().data(), source->bytes().data(), source->bytes().size());
        state.ResumeTiming();
        if (!QMDeinterlacer::applyOnCPU(frame.get())) {
            state.SkipWithError("apply failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Deinterlace1080iGPU_BGRA(benchmark::State& state) {
    deinterlaceOnGPU(state, kQMPixelFormatBGRA);
}
void BM_Deinterlace1080iGPU_2vuy(benchmark::State& state) {
    deinterlaceOnGPU(state, kQMPixelFormat2vuy);
}
void BM_Deinterlace1080iGPU_v210(benchmark::State& state) {
    deinterlaceOnGPU(state, kQMPixelFormatV210);
}
void BM_Deinterlace1080iCPU_BGRA(benchmark::State& state) {
    deinterlaceOnCPU(state, kQMPixelFormatBGRA);
}
void BM_Deinterlace1080iCPU_2vuy(benchmark::State& state) {
    deinterlaceOnCPU(state, kQMPixelFormat2vuy);
}
void BM_Deinterlace1080iCPU_v210(benchmark::State& state) {
    deinterlaceOnCPU(state, kQMPixelFormatV210);
}

} // namespace

BENCHMARK(BM_Deinterlace1080iGPU_BGRA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deinterlace1080iGPU_2vuy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deinterlace1080iGPU_v210)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deinterlace1080iCPU_BGRA)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deinterlace1080iCPU_2vuy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deinterlace1080iCPU_v210)->Unit(benchmark::kMillisecond);

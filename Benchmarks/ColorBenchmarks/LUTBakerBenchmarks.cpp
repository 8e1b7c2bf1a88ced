// LUT bake of one 1080p v210 frame with a 33-point LUT and a grade, on the GPU and on the processor,
// and the v210 to v216 widening of the same frame.

#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <QMColorProcessing/V210/QMV210MetalWidening.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string lutText() {
    std::string text = "LUT_3D_SIZE 33\n";
    for (int b = 0; b < 33; ++b) {
        for (int g = 0; g < 33; ++g) {
            for (int r = 0; r < 33; ++r) {
                const double rf = r / 32.0;
                text += std::to_string(rf * rf) + " " + std::to_string(1.0 - g / 32.0) + " " +
                        std::to_string(0.5 * (rf + b / 32.0)) + "\n";
            }
        }
    }
    return text;
}

QMPixelBufferRef randomV210Frame() {
    auto frame = QMPixelBuffer::create(1920, 1080, kQMPixelFormatV210);
    std::mt19937 generator(1);
    auto bytes = frame->bytes();
    for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
        const std::uint32_t word = generator() & 0x3FFFFFFFu;
        std::memcpy(bytes.data() + offset, &word, 4);
    }
    return frame;
}

void bake(benchmark::State& state, bool gpu) {
    setenv("QM_LUT_BAKER_FORCE_CPU", gpu ? "0" : "1", 1);
    QMLUTBaker baker;
    if (!baker.configureText(lutText(), 0.8, "benchmark") || baker.isMetalEnabled() != gpu) {
        state.SkipWithError(gpu ? "no GPU path" : "no processor path");
        return;
    }
    QMCDLParams grade;
    grade.slope = {1.1f, 1.0f, 0.9f, 0};
    grade.power = {1, 1, 1, 0};
    grade.saturation = 1.2f;
    grade.enabled = 1;
    baker.setCDL(grade);
    auto frame = randomV210Frame();
    for (auto _ : state) {
        if (!baker.apply(frame)) {
            state.SkipWithError("bake failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(frame->bytes().size()));
}

void BM_LUTBakeV210_1080p_GPU(benchmark::State& state) {
    bake(state, true);
}
void BM_LUTBakeV210_1080p_CPU(benchmark::State& state) {
    bake(state, false);
}

void BM_WidenV210_1080p_GPU(benchmark::State& state) {
    auto source = randomV210Frame();
    auto destination = QMPixelBuffer::create(1920, 1080, kQMPixelFormatV216);
    QMV210MetalWidening widening;
    for (auto _ : state) {
        if (!widening.convert(source, destination)) {
            state.SkipWithError("widening failed (no GPU?)");
            return;
        }
    }
}

BENCHMARK(BM_LUTBakeV210_1080p_GPU)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LUTBakeV210_1080p_CPU)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidenV210_1080p_GPU)->Unit(benchmark::kMillisecond);

} // namespace

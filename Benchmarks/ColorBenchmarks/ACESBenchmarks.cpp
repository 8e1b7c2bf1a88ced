// Cost of one ACES monitoring recipe on a 1080p frame: the CPU recipe (with and without a CDL
// grade blended in ACEScct) and the GPU program (one dispatch, waited for).
#include <QMColorProcessing/ACES/QMACESColorProcessor.h>
#include <QMColorProcessing/ACES/QMACESMetalProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <benchmark/benchmark.h>
#include <span>
#include <vector>

namespace {

constexpr std::uint32_t frameWidth = 1920;
constexpr std::uint32_t frameHeight = 1080;

std::vector<float> frame1080p() {
    std::vector<float> pixels;
    pixels.reserve(std::size_t{frameWidth} * frameHeight * 4);
    for (std::uint32_t y = 0; y < frameHeight; ++y) {
        for (std::uint32_t x = 0; x < frameWidth; ++x) {
            const float level = static_cast<float>(x) / (frameWidth - 1);
            const float tint = 0.1f * static_cast<float>(y) / (frameHeight - 1);
            pixels.insert(pixels.end(), {level + tint, level, level - tint, 1.0f});
        }
    }
    return pixels;
}

void runCPU(benchmark::State& state, const std::optional<std::vector<double>>& cdl, double amount) {
    std::optional<CDLGrade> grade;
    if (cdl) {
        auto converted = QMACESColorProcessor::gradeOfTenValues(*cdl);
        if (!converted) {
            state.SkipWithError(converted.error().message.c_str());
            return;
        }
        grade = *converted;
    }
    auto processor =
        QMACESColorProcessor::make("1.3", "S-Log3 S-Gamut3", "Rec.2100-PQ - Display",
                                   "ACES 1.1 - HDR Video (1000 nits & Rec.2020 lim)", grade, amount);
    if (!processor) {
        state.SkipWithError(processor.error().message.c_str());
        return;
    }
    const auto pixels = frame1080p();
    for (auto _ : state) {
        auto result = (*processor)->processFloat32Data(pixels, 4);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * frameWidth * frameHeight);
}

void BM_ACESRecipeCPU1080p(benchmark::State& state) {
    runCPU(state, std::nullopt, 1.0);
}
BENCHMARK(BM_ACESRecipeCPU1080p)->Unit(benchmark::kMillisecond);

void BM_ACESRecipeCPU1080pWithBlendedCDL(benchmark::State& state) {
    runCPU(state, std::vector<double>{1.1, 1.0, 0.95, 0.01, 0.0, -0.01, 1.0, 1.05, 1.0, 0.9}, 0.5);
}
BENCHMARK(BM_ACESRecipeCPU1080pWithBlendedCDL)->Unit(benchmark::kMillisecond);

void BM_ACESProgramGPU1080p(benchmark::State& state) {
    auto device = QMGPUDevice::systemDefault();
    if (!device) {
        state.SkipWithError(("no GPU device: " + device.error().message).c_str());
        return;
    }
    auto program = QMACESMetalProgram::make("1.3", "S-Log3 S-Gamut3", "Rec.2100-PQ - Display",
                                            "ACES 1.1 - HDR Video (1000 nits & Rec.2020 lim)", *device);
    auto source = QMGPUTexture::make2D(**device, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight);
    auto destination = QMGPUTexture::make2D(**device, QMGPUTextureFormat::rgba32f, frameWidth, frameHeight);
    if (!program || !source || !destination) {
        state.SkipWithError("the ACES GPU program or its textures could not be made");
        return;
    }
    const auto pixels = frame1080p();
    if (!source->upload(std::as_bytes(std::span(pixels)))) {
        state.SkipWithError("the test frame could not be uploaded");
        return;
    }
    for (auto _ : state) {
        if (!(*program)->encode(*source, *destination) || !(*device)->finish()) {
            state.SkipWithError("the ACES GPU program failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * frameWidth * frameHeight);
}
BENCHMARK(BM_ACESProgramGPU1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

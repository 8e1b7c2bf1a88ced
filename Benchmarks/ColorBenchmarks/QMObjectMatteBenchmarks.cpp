// Per-frame cost of the object matte at 1080p: the all-instances cut-out (segmentation, matte and
// composite), the composite alone over a plate of another size, and the luminance signature.

#include <QMMedia/QMImageBufferKeys.h>
#include <QMObjectMatte/QMObjectMatteContinuityPolicy.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

QMPixelBufferRef taggedFrame(int width, int height, std::uint8_t background, int squareSide) {
    auto frame = QMPixelBuffer::create(width, height, kQMPixelFormatBGRA);
    auto* bytes = reinterpret_cast<std::uint8_t*>(frame->bytes().data());
    const int x0 = (width - squareSide) / 2;
    const int y0 = (height - squareSide) / 2;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bytes + static_cast<std::size_t>(y) * frame->bytesPerRow();
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= x0 && x < x0 + squareSide && y >= y0 && y < y0 + squareSide;
            const std::uint8_t v = inside ? 220 : background;
            row[4 * x] = v;
            row[4 * x + 1] = v;
            row[4 * x + 2] = v;
            row[4 * x + 3] = 255;
        }
    }
    constexpr QMAttachmentMode mode = QMAttachmentMode::shouldPropagate;
    frame->setAttachment(kQMImageBufferColorPrimariesKey,
                         std::string(kQMImageBufferColorPrimaries_ITU_R_709_2), mode);
    frame->setAttachment(kQMImageBufferTransferFunctionKey,
                         std::string(kQMImageBufferTransferFunction_ITU_R_709_2), mode);
    frame->setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2),
                         mode);
    return frame;
}

void BM_ObjectMatteAllInstances1080p(benchmark::State& state) {
    QMObjectMatteProcessor processor;
    QMObjectMatteSettings settings;
    settings.enabled = true;
    settings.sourceIdentity = "bench";
    processor.configure(settings);
    const auto frame = taggedFrame(1920, 1080, 20, 400);
    const auto plate = taggedFrame(1920, 1080, 90, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(processor.process(frame, plate));
    }
}
BENCHMARK(BM_ObjectMatteAllInstances1080p)->Unit(benchmark::kMillisecond);

void BM_ObjectMatteCompositeScaledPlate1080p(benchmark::State& state) {
    const auto frame = taggedFrame(1920, 1080, 20, 400);
    const auto plate = taggedFrame(1280, 720, 90, 0);
    auto mask = *QMObjectMattePlane::create(1920, 1080, kQMPixelFormatOneComponent32Float);
    for (std::int64_t y = 0; y < mask.height(); ++y) {
        auto row = mask.floatRow(y);
        for (std::size_t x = 0; x < row.size(); ++x) {
            row[x] = static_cast<float>(x % 3) * 0.5f;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(QMObjectMatteProcessor::compositeKnownMask(frame, &mask, plate, false));
    }
}
BENCHMARK(BM_ObjectMatteCompositeScaledPlate1080p)->Unit(benchmark::kMillisecond);

void BM_ObjectMatteFrameSignature1080p(benchmark::State& state) {
    const auto frame = taggedFrame(1920, 1080, 20, 400);
    QMObjectMatteSignature signature{};
    for (auto _ : state) {
        benchmark::DoNotOptimize(QMObjectMatteContinuityPolicy::frameSignature(*frame, signature));
    }
}
BENCHMARK(BM_ObjectMatteFrameSignature1080p);

} // namespace

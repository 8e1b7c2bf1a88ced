#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBakerRecords.h>
#include <QMColorProcessing/V210/QMV210MetalWidening.h>
#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <optional>

struct QMV210MetalWideningGPU {
    std::shared_ptr<QMGPUDevice> device;
    std::shared_ptr<const QMGPUComputeProgram> pipeline;
    std::optional<QMGPUBuffer> input;
    std::optional<QMGPUBuffer> output;
};

namespace {

void fill(QMGPUError* slot, std::string message) {
    if (slot != nullptr) {
        *slot = QMGPUError{std::move(message)};
    }
}

// Keeps a buffer of the needed length, making it again when the length changes.
bool ensureBuffer(std::optional<QMGPUBuffer>& buffer, const QMGPUDevice& device, std::size_t length) {
    if (buffer && buffer->length() == length) {
        return true;
    }
    buffer.reset();
    auto made = QMGPUBuffer::make(device, length);
    if (!made) {
        return false;
    }
    buffer = std::move(made).value();
    return true;
}

} // namespace

QMV210MetalWidening::QMV210MetalWidening() : gpu_(std::make_unique<QMV210MetalWideningGPU>()) {}

QMV210MetalWidening::~QMV210MetalWidening() = default;

std::string QMV210MetalWidening::queueLabel() {
    return std::string(QM_APPLICATION_IDENTIFIER) + ".recording-v210-widen";
}

bool QMV210MetalWidening::convert(const QMPixelBufferRef& source, const QMPixelBufferRef& destination,
                                  QMGPUError* error) {
    if (!source || !destination || source->pixelFormat() != kQMPixelFormatV210 ||
        destination->pixelFormat() != kQMPixelFormatV216) {
        return false;
    }
    const std::int32_t width = source->width();
    const std::int32_t height = source->height();
    if (width <= 0 || width % 2 != 0 || destination->width() != width || destination->height() != height) {
        return false;
    }
    if (source->bytesPerRow() % 4 != 0 || destination->bytesPerRow() % 2 != 0 ||
        destination->bytesPerRow() < static_cast<std::size_t>(width) * 4) {
        return false;
    }
    QMMetalPackedBufferLayout sourceLayout;
    QMMetalPackedBufferLayout destinationLayout;
    if (!QMMetalResolvePackedBufferLayout(static_cast<std::uint64_t>(width),
                                          static_cast<std::uint64_t>(height), source->bytesPerRow(), true,
                                          sourceLayout) ||
        !QMMetalResolvePackedBufferLayout(static_cast<std::uint64_t>(width),
                                          static_cast<std::uint64_t>(height), destination->bytesPerRow(),
                                          false, destinationLayout) ||
        source->bytes().size() < sourceLayout.totalBytes ||
        destination->bytes().size() < destinationLayout.totalBytes) {
        return false;
    }

    QMV210MetalWideningGPU& gpu = *gpu_;
    if (!gpu.device) {
        auto device = QMGPUDevice::systemDefault();
        if (!device) {
            return false;
        }
        gpu.device = device.value();
    }
    if (!gpu.pipeline) {
        const auto library = QMShaderLibrary::defaultLibraryForDevice(gpu.device);
        if (!library) {
            return false;
        }
        auto pipeline = library->makeComputePipeline("recording_widen_v210");
        if (!pipeline) {
            fill(error, pipeline.error().message);
            return false;
        }
        gpu.pipeline = std::move(pipeline).value();
    }

    // The kernel merges 16-bit samples into 32-bit words, so the output buffer is whole words.
    const std::size_t outputWords = (std::size_t{destinationLayout.totalBytes} + 3) / 4;
    if (!ensureBuffer(gpu.input, *gpu.device, sourceLayout.totalBytes) ||
        !ensureBuffer(gpu.output, *gpu.device, outputWords * 4)) {
        return false;
    }
    if (!gpu.input->upload(0, source->bytes().first(sourceLayout.totalBytes)) || !gpu.output->clear()) {
        return false;
    }
    QMV210WidenParams params;
    params.width = static_cast<std::uint32_t>(width);
    params.height = static_cast<std::uint32_t>(height);
    params.sourceRowWords = static_cast<std::uint32_t>(source->bytesPerRow() / 4);
    params.destinationRowSamples = static_cast<std::uint32_t>(destination->bytesPerRow() / 2);
    QMGPUComputeBindings bindings;
    bindings.storageBuffer(0, *gpu.input).storageBuffer(1, *gpu.output).uniformRecord(2, params);
    auto dispatched = gpu.pipeline->dispatchThreads(bindings, {params.width / 2, params.height, 1});
    if (!dispatched) {
        fill(error, queueLabel() + ": " + dispatched.error().message);
        return false;
    }
    if (auto finished = gpu.device->finish(); !finished) {
        fill(error, queueLabel() + ": " + finished.error().message);
        return false;
    }
    if (!gpu.output->readback(0, destination->bytes().first(destinationLayout.totalBytes))) {
        return false;
    }
    source->propagateAttachments(*destination);
    return true;
}

#include "LUT/Baker/QMLUTBakerGPU.h"
#include "LUT/Baker/QMLUTBakerLog.h"

#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <QMColorProcessing/LUT/Baker/QMLUTBaker.h>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace {

bool forcedOntoCPU() {
    const char* value = std::getenv(std::string(QMLUTBaker::forceCPUEnvironmentVariable).c_str());
    return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

// The pipeline of a kernel, or null: a missing kernel says nothing, a failed build says why.
std::shared_ptr<const QMGPUComputeProgram> pipeline(const QMShaderLibrary& library, std::string_view kernel,
                                                    const char* failureLine) {
    auto made = library.makeComputePipeline(kernel);
    if (made) {
        return made.value();
    }
    if (made.error().code == QMShaderLibraryError::Code::pipelineFailed) {
        QMLUTBakerLog(std::string(failureLine) + made.error().message);
    }
    return nullptr;
}

// The plate and the composite record the kernels bind, read together under the plate lock; the
// record says whether there is a plate.
struct PlateBinding {
    std::shared_ptr<const QMGPUTexture> plate;
    QMCompositeUniforms composite;
};

PlateBinding plateBinding(std::mutex& plateLock, const std::shared_ptr<const QMGPUTexture>& plateTexture,
                          const QMCompositeUniforms& composite) {
    PlateBinding binding;
    {
        std::lock_guard guard(plateLock);
        binding.plate = plateTexture;
        binding.composite = composite;
    }
    binding.composite.hasPlate = binding.plate ? 1 : 0;
    return binding;
}

} // namespace

bool QMLUTBaker::configureMetal() {
    QMLUTBakerGPU& gpu = *gpu_;
    gpu.resetConfiguration();
    if (forcedOntoCPU()) {
        return false;
    }
    if (lutSize_ < 2 || entries_.empty()) {
        return false;
    }
    auto device = QMGPUDevice::systemDefault();
    if (!device) {
        return false;
    }
    gpu.device = device.value();
    {
        std::lock_guard guard(plateLock_);
        plateDevice_ = gpu.device;
    }
    const auto library = QMShaderLibrary::defaultLibraryForDevice(gpu.device);
    if (!library) {
        return false;
    }
    gpu.bgraPipeline = pipeline(*library, "lut_bake_bgra", "Metal pipeline failed: ");
    if (!gpu.bgraPipeline) {
        return false;
    }
    gpu.v210Pipeline = pipeline(*library, "lut_bake_v210", "Metal v210 pipeline failed: ");
    gpu.uyvyPipeline = pipeline(*library, "lut_bake_uyvy", "Metal uyvy pipeline failed: ");

    const auto size = static_cast<std::uint32_t>(lutSize_);
    auto lut = QMGPUTexture::make3D(*gpu.device, QMGPUTextureFormat::rgba32f, size, size, size,
                                    QMGPUSamplerFilter::nearest);
    if (!lut) {
        return false;
    }
    std::vector<float> rgba;
    rgba.reserve(entries_.size() / 3 * 4);
    for (std::size_t index = 0; index + 2 < entries_.size(); index += 3) {
        rgba.insert(rgba.end(), {entries_[index], entries_[index + 1], entries_[index + 2], 1.0f});
    }
    if (!lut->upload(std::as_bytes(std::span(rgba)), std::size_t{size} * 16, std::size_t{size} * size * 16)) {
        return false;
    }
    gpu.lutTexture = std::move(lut).value();

    gpu.textureCacheReady = true;
    if (!gpu.placeholderPlate) {
        auto placeholder = QMGPUTexture::make2D(*gpu.device, QMGPUTextureFormat::bgra8, 1, 1);
        const std::byte transparent[4] = {};
        if (!placeholder || !placeholder->upload(transparent)) {
            return false;
        }
        gpu.placeholderPlate = std::make_shared<const QMGPUTexture>(std::move(placeholder).value());
    }
    metalReady_ = true;
    return true;
}

bool QMLUTBaker::applyMetalBGRA(QMPixelBuffer& frame) {
    QMLUTBakerGPU& gpu = *gpu_;
    if (!metalReady_ || !gpu.textureCacheReady || !gpu.bgraPipeline || !gpu.lutTexture || !gpu.device) {
        return false;
    }
    const auto width = static_cast<std::uint32_t>(frame.width());
    const auto height = static_cast<std::uint32_t>(frame.height());
    if (width == 0 || height == 0) {
        return false;
    }
    // Map the frame into the cache's texture (made again when the size changes).
    if (!gpu.frameTexture || gpu.frameTexture->width() != width || gpu.frameTexture->height() != height) {
        gpu.frameTexture.reset();
        auto made = QMGPUTexture::make2D(*gpu.device, QMGPUTextureFormat::bgra8, width, height);
        if (!made) {
            return false;
        }
        gpu.frameTexture = std::move(made).value();
    }
    QMGPUTexture& texture = *gpu.frameTexture;
    const auto releaseMapping = [&gpu] {
        if (gpu.housekeeping.noteRelease()) {
            gpu.frameTexture.reset();
        }
    };
    const auto fail = [&](long status, const std::string& error) {
        QMLUTBakerLog("applyMetalBGRA GPU failed: status=" + std::to_string(status) + " error=" + error);
        releaseMapping();
        return false;
    };
    // Status 1: refused before the kernel ran; 2: the kernel's run reported an error.
    if (auto uploaded = texture.upload(frame.bytes(), frame.bytesPerRow()); !uploaded) {
        return fail(1, uploaded.error().message);
    }
    const auto [plate, composite] = plateBinding(plateLock_, plateTexture_, composite_);
    const QMLUTBakeParams params{width, height, static_cast<float>(strength_),
                                 static_cast<std::uint32_t>(lutSize_)};
    QMGPUComputeBindings bindings;
    bindings.imageTexture(0, texture, QMGPUImageAccess::readWrite)
        .sampledTexture(1, *gpu.lutTexture)
        .sampledTexture(2, plate ? *plate : *gpu.placeholderPlate)
        .uniformRecord(0, params)
        .uniformRecord(1, grade_)
        .uniformRecord(2, composite);
    if (auto dispatched = gpu.bgraPipeline->dispatchThreads(bindings, {width, height, 1}); !dispatched) {
        return fail(1, dispatched.error().message);
    }
    if (auto finished = gpu.device->finish(); !finished) {
        return fail(2, finished.error().message);
    }
    if (auto read = texture.readback(frame.bytes(), frame.bytesPerRow()); !read) {
        return fail(2, read.error().message);
    }
    releaseMapping();
    return true;
}

QMPackedMetalApplyOutcome QMLUTBaker::applyMetalUYVY(QMPixelBuffer& frame) {
    return applyMetalPacked(frame, false);
}

QMPackedMetalApplyOutcome QMLUTBaker::applyMetalV210(QMPixelBuffer& frame) {
    return applyMetalPacked(frame, true);
}

QMPackedMetalApplyOutcome QMLUTBaker::applyMetalPacked(QMPixelBuffer& frame, bool isV210) {
    QMLUTBakerGPU& gpu = *gpu_;
    const auto& kernel = isV210 ? gpu.v210Pipeline : gpu.uyvyPipeline;
    constexpr auto notApplied = QMPackedMetalApplyOutcome::notApplied;
    if (!metalReady_ || !kernel || !gpu.lutTexture || !gpu.device) {
        return notApplied;
    }
    QMMetalPackedBufferLayout layout;
    if (!QMMetalResolvePackedBufferLayout(static_cast<std::uint64_t>(frame.width()),
                                          static_cast<std::uint64_t>(frame.height()), frame.bytesPerRow(),
                                          isV210, layout) ||
        frame.bytes().size() < layout.totalBytes || layout.groupsPerRow == 0) {
        return notApplied;
    }
    // The kernels address whole 32-bit words; 2vuy rows of another length stay on the processor.
    if (!isV210 && layout.rowStride % 4 != 0) {
        return notApplied;
    }
    if (!gpu.staging || gpu.staging->length() < layout.totalBytes) {
        gpu.staging.reset();
        auto made = QMGPUBuffer::make(*gpu.device, layout.totalBytes);
        if (!made) {
            return notApplied;
        }
        gpu.staging = std::move(made).value();
    }
    const auto frameBytes = frame.bytes().first(layout.totalBytes);
    if (!gpu.staging->upload(0, frameBytes)) {
        return notApplied;
    }
    const auto [plate, composite] = plateBinding(plateLock_, plateTexture_, composite_);
    QMLUTBakePackedParams params;
    params.width = static_cast<std::uint32_t>(frame.width());
    params.height = static_cast<std::uint32_t>(frame.height());
    params.rowStride = layout.rowStride;
    params.strength = static_cast<float>(strength_);
    params.lutSize = static_cast<std::uint32_t>(lutSize_);
    QMGPUComputeBindings bindings;
    bindings.storageBuffer(0, *gpu.staging)
        .sampledTexture(1, *gpu.lutTexture)
        .sampledTexture(2, plate ? *plate : *gpu.placeholderPlate)
        .uniformRecord(2, params)
        .uniformRecord(3, grade_)
        .uniformRecord(4, composite);
    const bool completed =
        kernel->dispatchThreads(bindings, {layout.groupsPerRow, params.height, 1}) && gpu.device->finish();
    const bool copiedBack = completed && gpu.staging->readback(0, frameBytes);
    return QMResolvePackedMetalApplyReceipt(completed, copiedBack, true);
}

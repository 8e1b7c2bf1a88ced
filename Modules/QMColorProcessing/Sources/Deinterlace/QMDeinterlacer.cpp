// The deinterlacer's GPU side: configuration, the BGRA path through frame textures and the packed
// paths through a pair of storage buffers.

#include "Deinterlace/DeinterlaceFrameTextureCache.h"

#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>
#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <QMColorProcessing/GPU/QMMetalTextureCacheHousekeeping.h>
#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <QMMedia/QMPixelFormat.h>
#include <cstdio>
#include <optional>

struct QMDeinterlacer::GPU {
    std::shared_ptr<QMGPUDevice> device;
    std::shared_ptr<const QMShaderLibrary> library;
    std::shared_ptr<const QMGPUComputeProgram> bgraPipeline;
    std::shared_ptr<const QMGPUComputeProgram> v210Pipeline;
    std::shared_ptr<const QMGPUComputeProgram> uyvyPipeline;
    std::optional<QMGPUTexture> scratch;
    std::optional<QMGPUBuffer> input;
    std::optional<QMGPUBuffer> output;
    std::size_t capacity = 0;
    std::optional<DeinterlaceFrameTextureCache> textureCache;
    QMMetalTextureCacheHousekeeping housekeeping;

    // Gives a frame texture back and flushes the cache on every 120th release.
    void releaseMapping(QMGPUTexture texture) {
        textureCache->release(std::move(texture));
        noteReleasedMapping();
    }
    void noteReleasedMapping() {
        if (housekeeping.noteRelease()) {
            textureCache->flush();
        }
    }
};

QMDeinterlacer::QMDeinterlacer() : QMDeinterlacer(std::string(QMShaderLibrary::defaultResourceBundleName)) {}

QMDeinterlacer::QMDeinterlacer(std::string resourceBundleName)
    : resourceBundleName_(std::move(resourceBundleName)) {}

QMDeinterlacer::~QMDeinterlacer() {
    if (gpu_ && gpu_->textureCache) {
        gpu_->housekeeping.reset();
        gpu_->textureCache->flush();
        gpu_->textureCache.reset();
    }
}

std::uint64_t QMDeinterlacer::releasedTextureMappings() const {
    return gpu_ ? gpu_->housekeeping.releasedMappings() : 0;
}

bool QMDeinterlacer::configure() {
    if (gpu_) {
        return true;
    }
    auto gpu = std::make_unique<GPU>();
    auto device = QMGPUDevice::systemDefault();
    if (!device || !device.value()) {
        return false;
    }
    gpu->device = device.value();
    gpu->library = QMShaderLibrary::defaultLibraryForDevice(gpu->device, resourceBundleName_);
    if (!gpu->library || !gpu->library->hasFunction(bgraKernelName) ||
        !gpu->library->hasFunction(v210KernelName) || !gpu->library->hasFunction(uyvyKernelName)) {
        return false;
    }
    std::string lastError;
    const auto pipeline = [&](std::string_view name) -> std::shared_ptr<const QMGPUComputeProgram> {
        auto made = gpu->library->makeComputePipeline(name);
        if (!made) {
            lastError = made.error().message;
            return nullptr;
        }
        return std::move(made).value();
    };
    gpu->bgraPipeline = pipeline(bgraKernelName);
    gpu->v210Pipeline = pipeline(v210KernelName);
    gpu->uyvyPipeline = pipeline(uyvyKernelName);
    if (!gpu->bgraPipeline || !gpu->v210Pipeline || !gpu->uyvyPipeline) {
        std::fprintf(stderr, "[QMDeinterlacer] pipeline build failed: %s\n", lastError.c_str());
        return false;
    }
    gpu->textureCache.emplace(gpu->device);
    gpu_ = std::move(gpu);
    return true;
}

bool QMDeinterlacer::apply(QMPixelBuffer* frame) {
    if (!gpu_ || frame == nullptr) {
        return false;
    }
    switch (frame->pixelFormat()) {
    case kQMPixelFormat2vuy:
        return applyPacked(*frame, false);
    case kQMPixelFormatV210:
        return applyPacked(*frame, true);
    case kQMPixelFormatBGRA:
        return applyBGRA(*frame);
    default:
        return false;
    }
}

bool QMDeinterlacer::applyBGRA(QMPixelBuffer& frame) {
    if (frame.isPlanar() || frame.width() < 1 || frame.height() < 1) {
        return false;
    }
    const auto width = static_cast<std::uint32_t>(frame.width());
    const auto height = static_cast<std::uint32_t>(frame.height());
    const std::size_t bytesPerRow = frame.bytesPerRow();
    if (bytesPerRow < static_cast<std::size_t>(width) * 4 || frame.bytes().size() / height < bytesPerRow) {
        return false;
    }
    const std::size_t totalBytes = bytesPerRow * height;
    QMPixelBufferBaseAddressLock lock(&frame, QMPixelBufferLockMode::readWrite);
    if (!lock.isLocked()) {
        return false;
    }
    const std::span<std::byte> pixels = frame.bytes().first(totalBytes);

    bool madeMapping = false;
    std::optional<QMGPUTexture> frameTexture =
        gpu_->textureCache->map(pixels, width, height, bytesPerRow, madeMapping);
    if (!frameTexture) {
        if (madeMapping) {
            gpu_->noteReleasedMapping();
        }
        return false;
    }
    // Every way out from here gives the mapping back.
    struct MappingRelease {
        GPU& gpu;
        std::optional<QMGPUTexture>& texture;
        ~MappingRelease() { gpu.releaseMapping(std::move(*texture)); }
    } mappingRelease{*gpu_, frameTexture};

    if (!gpu_->scratch || gpu_->scratch->width() != width || gpu_->scratch->height() != height) {
        gpu_->scratch.reset();
        auto scratch = QMGPUTexture::make2D(*gpu_->device, QMGPUTextureFormat::bgra8, width, height);
        if (!scratch) {
            return false;
        }
        gpu_->scratch.emplace(std::move(scratch).value());
        ++scratchTextureBuildCount_;
    }
    const QMDeinterlaceParams params{width, height, 0, 0};
    QMGPUComputeBindings bindings;
    bindings.imageTexture(0, *frameTexture, QMGPUImageAccess::read)
        .imageTexture(1, *gpu_->scratch, QMGPUImageAccess::write)
        .uniformRecord(0, params);
    if (!gpu_->bgraPipeline->dispatchThreads(bindings, {width, height, 1}) || !gpu_->device->finish()) {
        return false;
    }
    // The result reaches the frame only from a completed dispatch.
    if (!gpu_->scratch->readback(pixels, bytesPerRow)) {
        return false;
    }
    return lock.unlock();
}

bool QMDeinterlacer::applyPacked(QMPixelBuffer& frame, bool isV210) {
    if (frame.isPlanar() || frame.width() < 1 || frame.height() < 1) {
        return false;
    }
    QMMetalPackedBufferLayout layout;
    if (!QMMetalResolvePackedBufferLayout(static_cast<std::uint64_t>(frame.width()),
                                          static_cast<std::uint64_t>(frame.height()), frame.bytesPerRow(),
                                          isV210, layout)) {
        return false;
    }
    if (frame.bytes().size() < layout.totalBytes) {
        return false;
    }
    QMPixelBufferBaseAddressLock lock(&frame, QMPixelBufferLockMode::readWrite);
    if (!lock.isLocked()) {
        return false;
    }
    if (frame.bytes().data() == nullptr) {
        lock.unlock();
        return false;
    }
    const std::span<std::byte> pixels = frame.bytes().first(layout.totalBytes);

    if (!gpu_->input || gpu_->capacity < layout.totalBytes) {
        gpu_->input.reset();
        gpu_->output.reset();
        gpu_->capacity = 0;
        // The kernels address whole 32-bit words, so the buffers end on one.
        const std::size_t length = (static_cast<std::size_t>(layout.totalBytes) + 3) / 4 * 4;
        auto input = QMGPUBuffer::make(*gpu_->device, length);
        auto output = QMGPUBuffer::make(*gpu_->device, length);
        if (!input || !output) {
            return false;
        }
        gpu_->input.emplace(std::move(input).value());
        gpu_->output.emplace(std::move(output).value());
        gpu_->capacity = layout.totalBytes;
    }
    if (!gpu_->input->upload(0, pixels)) {
        return false;
    }
    const std::size_t usedRowBytes = static_cast<std::size_t>(layout.groupsPerRow) * (isV210 ? 16 : 4);
    if (frame.bytesPerRow() > usedRowBytes && !gpu_->output->upload(0, pixels)) {
        // Row padding is not the kernels' to write: the output starts as the frame so padding survives.
        return false;
    }
    if (layout.groupsPerRow == 0) {
        return false;
    }
    const auto height = static_cast<std::uint32_t>(frame.height());
    const QMDeinterlaceParams params{static_cast<std::uint32_t>(frame.width()), height, layout.rowStride, 0};
    QMGPUComputeBindings bindings;
    bindings.storageBuffer(0, *gpu_->input).storageBuffer(1, *gpu_->output).uniformRecord(2, params);
    const QMGPUComputeProgram& pipeline = isV210 ? *gpu_->v210Pipeline : *gpu_->uyvyPipeline;
    if (!pipeline.dispatchThreads(bindings, {layout.groupsPerRow, height, 1}) || !gpu_->device->finish()) {
        return false;
    }
    const bool copiedBack = static_cast<bool>(gpu_->output->readback(0, pixels));
    const bool unlocked = lock.unlock();
    return copiedBack && unlocked;
}

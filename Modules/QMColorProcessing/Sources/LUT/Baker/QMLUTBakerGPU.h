#pragma once
// The GPU objects of one baker: device, kernels, LUT texture, the packed staging buffer, the frame
// texture cache with its housekeeping, and the transparent placeholder plate.

#include <QMColorProcessing/GPU/QMMetalTextureCacheHousekeeping.h>
#include <QMColorProcessing/GPU/QMShaderLibrary.h>
#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <memory>
#include <optional>

struct QMLUTBakerGPU {
    std::shared_ptr<QMGPUDevice> device;
    std::shared_ptr<const QMGPUComputeProgram> bgraPipeline;
    std::shared_ptr<const QMGPUComputeProgram> v210Pipeline;
    std::shared_ptr<const QMGPUComputeProgram> uyvyPipeline;
    std::optional<QMGPUTexture> lutTexture;
    std::optional<QMGPUBuffer> staging;

    // The texture cache: BGRA frames are staged through one texture of the frame's size, kept between
    // frames and dropped (flushed) every QMMetalTextureCacheHousekeeping::releasesPerFlush frames.
    bool textureCacheReady = false;
    std::optional<QMGPUTexture> frameTexture;
    QMMetalTextureCacheHousekeeping housekeeping;

    std::shared_ptr<const QMGPUTexture> placeholderPlate;

    // Back to nothing but the texture cache and the placeholder, which live as long as the baker.
    void resetConfiguration() {
        device.reset();
        bgraPipeline.reset();
        v210Pipeline.reset();
        uyvyPipeline.reset();
        lutTexture.reset();
        staging.reset();
    }
};

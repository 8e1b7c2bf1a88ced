#pragma once
// One GPU device: an OpenGL 4.5 core context with no window or surface, made over EGL (Mesa's
// surfaceless platform first, then the EGL device platform). On machines without a GPU the context
// is Mesa's software rasteriser.
//
// Ownership: devices are shared (std::shared_ptr); textures, buffers and programs made on a device
// keep its context alive on their own, so they may outlive the last QMGPUDevice handle.
// Threads: every member may be called from any thread. The context is current on one thread at a
// time; every operation of this layer takes the device's lock and makes the context current for its
// own duration (see QMGPUContextScope), so calls from several threads serialise.

#include <QMBase/QMExpected.h>
#include <QMGPU/QMGPUError.h>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class QMGPUContext;
class QMGPUComputeProgram;

class QMGPUDevice {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    // A new device with its own context, or a refusal that says why (no EGL display, no OpenGL 4.5
    // core context, no compute shaders).
    static QMExpected<std::shared_ptr<QMGPUDevice>, QMGPUError> create();

    // The process's default device, made on first use and kept for the life of the process. A refusal
    // is remembered too: the answer never changes within a process.
    static QMExpected<std::shared_ptr<QMGPUDevice>, QMGPUError> systemDefault();

    QMGPUDevice(CreationKey, std::shared_ptr<QMGPUContext> context);
    QMGPUDevice(const QMGPUDevice&) = delete;
    QMGPUDevice& operator=(const QMGPUDevice&) = delete;
    ~QMGPUDevice();

    // Unique within the process and stable for the device's life (never 0, never reused).
    std::uint64_t registryID() const;
    // The renderer's own name ("llvmpipe (...)" on the software rasteriser).
    const std::string& name() const;

    // Limits of the context.
    std::uint32_t maximumThreadsPerThreadgroup() const;
    std::uint32_t maximumTextureSize2D() const;
    std::uint32_t maximumTextureSize3D() const;
    std::uint64_t maximumStorageBufferLength() const;

    // Waits until every command given to the device has completed, then reports any error the
    // context recorded since the last check.
    QMExpected<void, QMGPUError> finish() const;

    // The compute program of this GLSL source, compiled once per device and source text and shared
    // by every caller that asks for the same text. A failed compile is not remembered.
    QMExpected<std::shared_ptr<const QMGPUComputeProgram>, QMGPUError>
    sharedComputeProgram(std::string_view source, std::string_view label) const;

    // This layer's own handle on the context (textures, buffers and programs keep it).
    const std::shared_ptr<QMGPUContext>& context() const { return context_; }

private:
    const std::shared_ptr<QMGPUContext> context_;
    mutable std::mutex programLock_;
    mutable std::map<std::string, std::shared_ptr<const QMGPUComputeProgram>, std::less<>> programs_;
};

#pragma once
// One EGL context of OpenGL 4.5 core, made current on no surface. Shared by a device and every object
// made on it; destroyed with the last of them. The recursive lock orders all use of the context.

#include <QMBase/QMExpected.h>
#include <QMGPU/QMGPUError.h>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct QMGPUContextLimits {
    std::uint32_t maximumThreadsPerThreadgroup = 0;
    std::uint32_t maximumTextureSize2D = 0;
    std::uint32_t maximumTextureSize3D = 0;
    std::uint64_t maximumStorageBufferLength = 0;
    std::uint32_t maximumThreadgroups[3] = {0, 0, 0};
    std::uint32_t maximumTextureUnits = 0;
    std::uint32_t maximumImageUnits = 0;
    std::uint32_t maximumStorageBufferBindings = 0;
    std::uint32_t maximumUniformBufferBindings = 0;
};

class QMGPUContext {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    static QMExpected<std::shared_ptr<QMGPUContext>, QMGPUError> create();

    QMGPUContext(CreationKey, void* display, void* context, std::uint64_t registryID);
    QMGPUContext(const QMGPUContext&) = delete;
    QMGPUContext& operator=(const QMGPUContext&) = delete;
    ~QMGPUContext();

    void* display() const { return display_; }
    void* eglContext() const { return context_; }
    std::uint64_t registryID() const { return registryID_; }
    const std::string& name() const { return name_; }
    const QMGPUContextLimits& limits() const { return limits_; }
    std::recursive_mutex& lock() { return lock_; }

private:
    void* const display_;
    void* const context_;
    const std::uint64_t registryID_;
    std::string name_;
    QMGPUContextLimits limits_;
    std::recursive_mutex lock_;
};

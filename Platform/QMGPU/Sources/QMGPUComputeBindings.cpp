#include <QMGPU/QMGPUComputeBindings.h>

QMGPUComputeBindings& QMGPUComputeBindings::sampledTexture(std::uint32_t unit, const QMGPUTexture& texture,
                                                           std::string samplerUniformName) {
    sampledTextures_.push_back({unit, &texture, std::move(samplerUniformName)});
    return *this;
}

QMGPUComputeBindings& QMGPUComputeBindings::imageTexture(std::uint32_t unit, const QMGPUTexture& texture,
                                                         QMGPUImageAccess access) {
    imageTextures_.push_back({unit, &texture, access});
    return *this;
}

QMGPUComputeBindings& QMGPUComputeBindings::storageBuffer(std::uint32_t binding, const QMGPUBuffer& buffer) {
    buffers_.push_back({binding, &buffer, BufferKind::storage});
    return *this;
}

QMGPUComputeBindings& QMGPUComputeBindings::uniformBuffer(std::uint32_t binding, const QMGPUBuffer& buffer) {
    buffers_.push_back({binding, &buffer, BufferKind::uniform});
    return *this;
}

QMGPUComputeBindings& QMGPUComputeBindings::uniformBytes(std::uint32_t binding,
                                                         std::span<const std::byte> bytes) {
    uniformRecords_.push_back({binding, std::vector<std::byte>(bytes.begin(), bytes.end())});
    return *this;
}

QMGPUComputeBindings& QMGPUComputeBindings::uniform(std::string name, UniformValue value) {
    uniforms_.push_back({std::move(name), std::move(value)});
    return *this;
}

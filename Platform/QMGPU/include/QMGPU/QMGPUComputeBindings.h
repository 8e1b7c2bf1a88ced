#pragma once
// What one dispatch binds: textures (sampled or as images), buffers (storage or uniform), small
// uniform records copied into the bindings, and plain uniform variables set by name. Built with the
// chaining setters, then handed to QMGPUComputeProgram::dispatch.
//
// The bindings refer to textures and buffers without owning them: those must outlive every dispatch
// that uses these bindings. Uniform records and values are copied. A value type; use it on one thread
// at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class QMGPUTexture;
class QMGPUBuffer;

enum class QMGPUImageAccess { read, write, readWrite };

class QMGPUComputeBindings {
public:
    struct SampledTexture {
        std::uint32_t unit = 0;
        const QMGPUTexture* texture = nullptr;
        // When not empty, the sampler uniform of this name is set to the unit (for shader text that
        // declares samplers without a binding layout).
        std::string samplerUniformName;
    };
    struct ImageTexture {
        std::uint32_t unit = 0;
        const QMGPUTexture* texture = nullptr;
        QMGPUImageAccess access = QMGPUImageAccess::readWrite;
    };
    enum class BufferKind { storage, uniform };
    struct Buffer {
        std::uint32_t binding = 0;
        const QMGPUBuffer* buffer = nullptr;
        BufferKind kind = BufferKind::storage;
    };
    struct UniformRecord {
        std::uint32_t binding = 0;
        std::vector<std::byte> bytes;
    };
    using UniformValue = std::variant<float, std::int32_t, std::uint32_t, std::array<float, 3>,
                                      std::vector<float>, std::vector<std::int32_t>>;
    struct Uniform {
        std::string name;
        UniformValue value;
    };

    // A texture read through a sampler at the texture unit (GLSL "layout(binding = unit) uniform
    // sampler3D ...").
    QMGPUComputeBindings& sampledTexture(std::uint32_t unit, const QMGPUTexture& texture,
                                         std::string samplerUniformName = {});
    // A texture loaded and stored as an image at the image unit; its format qualifier in GLSL must
    // match the texture's format (rgba8 for rgba8 and bgra8 textures).
    QMGPUComputeBindings& imageTexture(std::uint32_t unit, const QMGPUTexture& texture,
                                       QMGPUImageAccess access);
    // A whole buffer as a shader storage block at the binding ("layout(std430, binding = n) buffer").
    QMGPUComputeBindings& storageBuffer(std::uint32_t binding, const QMGPUBuffer& buffer);
    // A whole buffer as a uniform block at the binding ("layout(std140, binding = n) uniform").
    QMGPUComputeBindings& uniformBuffer(std::uint32_t binding, const QMGPUBuffer& buffer);
    // A copy of the bytes as a uniform block at the binding, uploaded for each dispatch.
    QMGPUComputeBindings& uniformBytes(std::uint32_t binding, std::span<const std::byte> bytes);
    template <class Record> QMGPUComputeBindings& uniformRecord(std::uint32_t binding, const Record& record) {
        static_assert(std::is_trivially_copyable_v<Record>);
        return uniformBytes(binding, std::as_bytes(std::span<const Record, 1>(&record, 1)));
    }
    // A plain uniform variable of the program, set by name before the dispatch. A name the program
    // does not use is ignored (the compiler may have removed it).
    QMGPUComputeBindings& uniform(std::string name, UniformValue value);

    const std::vector<SampledTexture>& sampledTextures() const { return sampledTextures_; }
    const std::vector<ImageTexture>& imageTextures() const { return imageTextures_; }
    const std::vector<Buffer>& buffers() const { return buffers_; }
    const std::vector<UniformRecord>& uniformRecords() const { return uniformRecords_; }
    const std::vector<Uniform>& uniforms() const { return uniforms_; }

private:
    std::vector<SampledTexture> sampledTextures_;
    std::vector<ImageTexture> imageTextures_;
    std::vector<Buffer> buffers_;
    std::vector<UniformRecord> uniformRecords_;
    std::vector<Uniform> uniforms_;
};

#pragma once
// A 1D, 2D or 3D texture with one mipmap level, owned by this object (move-only) and deleted with it.
// Kernels read it through a sampler (sampledTexture) or load and store texels (imageTexture) as
// QMGPUComputeBindings bind it. Sampling clamps to the edge in every coordinate, with the filter
// chosen when the texture is made.
//
// Threads: any thread; each call takes the device's lock. The texture keeps its device's context
// alive. Contents are undefined after creation until uploaded or written by a kernel.

#include <QMBase/QMExpected.h>
#include <QMGPU/QMGPUError.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QMGPUContext;
class QMGPUDevice;

enum class QMGPUTextureType { texture1D, texture2D, texture3D };

// Texel formats. The name gives the channels in the order the bytes lie in memory for upload and
// readback; a kernel always sees red, green, blue, alpha. bgra8 is stored as rgba8 (so image load
// and store use the "rgba8" layout qualifier) and swizzled on upload and readback.
enum class QMGPUTextureFormat {
    r8,       // unsigned normalised, 1 byte
    rgba8,    // unsigned normalised, 4 bytes
    bgra8,    // unsigned normalised, 4 bytes in B G R A order
    r16f,     // 2 bytes
    rgba16f,  // 8 bytes
    r32f,     // 4 bytes
    rg32f,    // 8 bytes
    rgba32f,  // 16 bytes
    r16ui,    // 2 bytes
    r32ui,    // 4 bytes
    rg16ui,   // 4 bytes
    rgba8ui,  // 4 bytes
    rgba16ui, // 8 bytes
    rgba32ui, // 16 bytes
};

// Bytes of one texel in memory.
std::size_t QMGPUTextureFormatBytesPerTexel(QMGPUTextureFormat format);

enum class QMGPUSamplerFilter { nearest, linear };

struct QMGPUTextureDescriptor {
    QMGPUTextureType type = QMGPUTextureType::texture2D;
    QMGPUTextureFormat format = QMGPUTextureFormat::rgba8;
    std::uint32_t width = 1;
    std::uint32_t height = 1; // 1 for 1D textures
    std::uint32_t depth = 1;  // 1 for 1D and 2D textures
    QMGPUSamplerFilter filter = QMGPUSamplerFilter::nearest;
};

// A box of texels: origin and size in texels (y, z and their sizes are 0 and 1 where unused).
struct QMGPUTextureRegion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t z = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 1;
    std::uint32_t depth = 1;
};

class QMGPUTexture {
public:
    // Refuses a size of 0, a size above the device's limits, a height other than 1 for 1D or a depth
    // other than 1 for 1D and 2D, and an allocation the context refuses.
    static QMExpected<QMGPUTexture, QMGPUError> make(const QMGPUDevice& device,
                                                     const QMGPUTextureDescriptor& descriptor);
    static QMExpected<QMGPUTexture, QMGPUError>
    make2D(const QMGPUDevice& device, QMGPUTextureFormat format, std::uint32_t width, std::uint32_t height,
           QMGPUSamplerFilter filter = QMGPUSamplerFilter::nearest);
    static QMExpected<QMGPUTexture, QMGPUError>
    make3D(const QMGPUDevice& device, QMGPUTextureFormat format, std::uint32_t width, std::uint32_t height,
           std::uint32_t depth, QMGPUSamplerFilter filter = QMGPUSamplerFilter::linear);

    QMGPUTexture(QMGPUTexture&& other) noexcept;
    QMGPUTexture& operator=(QMGPUTexture&& other) noexcept;
    QMGPUTexture(const QMGPUTexture&) = delete;
    QMGPUTexture& operator=(const QMGPUTexture&) = delete;
    ~QMGPUTexture();

    // Replaces the whole texture. bytesPerRow and bytesPerImage of 0 mean tightly packed; given ones
    // must be whole texels and at least one row (image) long. Refuses too few bytes.
    QMExpected<void, QMGPUError> upload(std::span<const std::byte> bytes, std::size_t bytesPerRow = 0,
                                        std::size_t bytesPerImage = 0);
    // Replaces one box of texels; the box must lie inside the texture.
    QMExpected<void, QMGPUError> uploadRegion(const QMGPUTextureRegion& region,
                                              std::span<const std::byte> bytes, std::size_t bytesPerRow = 0,
                                              std::size_t bytesPerImage = 0);
    // Copies the whole texture out (waiting for the kernels that write it), rows as for upload.
    QMExpected<void, QMGPUError> readback(std::span<std::byte> destination, std::size_t bytesPerRow = 0,
                                          std::size_t bytesPerImage = 0) const;
    // Copies every texel of another texture of the same device, type, format and size on the GPU.
    QMExpected<void, QMGPUError> copyFrom(const QMGPUTexture& source);

    const QMGPUTextureDescriptor& descriptor() const { return descriptor_; }
    QMGPUTextureType type() const { return descriptor_.type; }
    QMGPUTextureFormat format() const { return descriptor_.format; }
    std::uint32_t width() const { return descriptor_.width; }
    std::uint32_t height() const { return descriptor_.height; }
    std::uint32_t depth() const { return descriptor_.depth; }
    // Bytes of the whole texture, tightly packed.
    std::size_t byteCount() const;

    std::uint64_t deviceRegistryID() const;
    bool belongsTo(const QMGPUDevice& device) const;

    // This layer's own access (bindings).
    std::uint32_t name() const { return name_; }
    QMGPUContext& context() const { return *context_; }

private:
    QMGPUTexture(std::shared_ptr<QMGPUContext> context, const QMGPUTextureDescriptor& descriptor,
                 std::uint32_t name);
    void release();

    std::shared_ptr<QMGPUContext> context_;
    QMGPUTextureDescriptor descriptor_;
    std::uint32_t name_ = 0;
};

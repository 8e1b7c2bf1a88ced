#pragma once
// A block of GPU memory that kernels read and write as a shader storage buffer or read as a uniform
// buffer (QMGPUComputeBindings chooses), owned by this object (move-only) and deleted with it.
//
// Threads: any thread; each call takes the device's lock. The buffer keeps its device's context
// alive.

#include <QMBase/QMExpected.h>
#include <QMGPU/QMGPUError.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class QMGPUContext;
class QMGPUDevice;

class QMGPUBuffer {
public:
    // A zero-filled buffer. Refuses a length of 0, a length above the device's storage buffer limit
    // and an allocation the context refuses.
    static QMExpected<QMGPUBuffer, QMGPUError> make(const QMGPUDevice& device, std::size_t length);
    // A buffer holding a copy of the bytes (at least one).
    static QMExpected<QMGPUBuffer, QMGPUError> make(const QMGPUDevice& device,
                                                    std::span<const std::byte> contents);

    QMGPUBuffer(QMGPUBuffer&& other) noexcept;
    QMGPUBuffer& operator=(QMGPUBuffer&& other) noexcept;
    QMGPUBuffer(const QMGPUBuffer&) = delete;
    QMGPUBuffer& operator=(const QMGPUBuffer&) = delete;
    ~QMGPUBuffer();

    std::size_t length() const { return length_; }

    // Writes the bytes at the offset; the range must lie inside the buffer.
    QMExpected<void, QMGPUError> upload(std::size_t offset, std::span<const std::byte> bytes);
    // Reads bytes from the offset (waiting for the kernels that write them); the range must lie inside.
    QMExpected<void, QMGPUError> readback(std::size_t offset, std::span<std::byte> destination) const;
    // Sets every byte to 0.
    QMExpected<void, QMGPUError> clear();

    std::uint64_t deviceRegistryID() const;
    bool belongsTo(const QMGPUDevice& device) const;

    // This layer's own access (bindings).
    std::uint32_t name() const { return name_; }
    QMGPUContext& context() const { return *context_; }

private:
    QMGPUBuffer(std::shared_ptr<QMGPUContext> context, std::size_t length, std::uint32_t name);
    void release();

    std::shared_ptr<QMGPUContext> context_;
    std::size_t length_ = 0;
    std::uint32_t name_ = 0;
};

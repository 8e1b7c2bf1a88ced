#pragma once
// A compiled and linked GLSL 4.50 compute shader (one kernel), owned by this object (move-only) and
// deleted with it. The kernel's threadgroup size is the local size its source declares.
//
// Threads: any thread; dispatch takes the device's lock for the whole bind-dispatch-barrier sequence,
// so dispatches from several threads on one device never interleave their bindings. The program keeps
// its device's context alive.

#include <QMBase/QMExpected.h>
#include <QMGPU/QMGPUComputeBindings.h>
#include <QMGPU/QMGPUError.h>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QMGPUContext;
class QMGPUDevice;

class QMGPUComputeProgram {
public:
    // Compiles and links the source. A compile or link failure is refused with the label and the
    // compiler's log in the message.
    static QMExpected<QMGPUComputeProgram, QMGPUError>
    compile(const QMGPUDevice& device, std::string_view source, std::string_view label);

    QMGPUComputeProgram(QMGPUComputeProgram&& other) noexcept;
    QMGPUComputeProgram& operator=(QMGPUComputeProgram&& other) noexcept;
    QMGPUComputeProgram(const QMGPUComputeProgram&) = delete;
    QMGPUComputeProgram& operator=(const QMGPUComputeProgram&) = delete;
    ~QMGPUComputeProgram();

    const std::string& label() const { return label_; }
    // The local size the source declares (x, y, z).
    const std::array<std::uint32_t, 3>& threadgroupSize() const { return threadgroupSize_; }

    // Binds everything, runs the given number of threadgroups and makes the kernel's writes visible
    // to every later GPU read and readback. Does not wait for completion (QMGPUDevice::finish does).
    // Refuses textures or buffers of another device, a grid of 0 threadgroups in any dimension or
    // above the device's limit, and any error the context reports for the dispatch.
    QMExpected<void, QMGPUError> dispatch(const QMGPUComputeBindings& bindings,
                                          const std::array<std::uint32_t, 3>& threadgroups) const;
    // As dispatch, with enough threadgroups to cover the given number of threads in each dimension
    // (rounded up, so the kernel must check its bounds).
    QMExpected<void, QMGPUError> dispatchThreads(const QMGPUComputeBindings& bindings,
                                                 const std::array<std::uint32_t, 3>& threads) const;

    std::uint64_t deviceRegistryID() const;
    bool belongsTo(const QMGPUDevice& device) const;

private:
    QMGPUComputeProgram(std::shared_ptr<QMGPUContext> context, std::uint32_t name, std::string label,
                        const std::array<std::uint32_t, 3>& threadgroupSize);
    void release();

    std::shared_ptr<QMGPUContext> context_;
    std::uint32_t name_ = 0;
    std::string label_;
    std::array<std::uint32_t, 3> threadgroupSize_{1, 1, 1};
};

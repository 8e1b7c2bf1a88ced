#pragma once
// Makes a device's context current on the calling thread for the scope's life, under the device's
// lock, and puts back whatever context the thread had before when it ends. Scopes of one device nest
// on one thread (the lock is recursive); another thread entering a scope of the same device waits.
//
// Every operation of this layer opens its own scope, so callers need one only to keep several
// operations together with no other thread's work in between. Made and ended on the same thread;
// not copyable or movable. Holding scopes of two devices at once on one thread orders their locks:
// always enter them in the same order.

#include <QMGPU/QMGPUError.h>
#include <memory>
#include <optional>

class QMGPUContext;
class QMGPUDevice;

class QMGPUContextScope {
public:
    explicit QMGPUContextScope(const QMGPUDevice& device);
    explicit QMGPUContextScope(QMGPUContext& context);
    QMGPUContextScope(const QMGPUContextScope&) = delete;
    QMGPUContextScope& operator=(const QMGPUContextScope&) = delete;
    ~QMGPUContextScope();

    // False when the context could not be made current; error() then says why.
    bool isCurrent() const { return !error_.has_value(); }
    explicit operator bool() const { return isCurrent(); }
    const std::optional<QMGPUError>& error() const { return error_; }

private:
    QMGPUContext& context_;
    std::optional<QMGPUError> error_;
    void* previousDisplay_ = nullptr;
    void* previousContext_ = nullptr;
    void* previousDrawSurface_ = nullptr;
    void* previousReadSurface_ = nullptr;
    unsigned previousAPI_ = 0;
    bool switched_ = false;
};

#include "QMGPUContext.h"
#include "QMGPUGL.h"

#include <QMBase/QMNoDestructor.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUContextScope.h>
#include <QMGPU/QMGPUDevice.h>

QMExpected<std::shared_ptr<QMGPUDevice>, QMGPUError> QMGPUDevice::create() {
    auto context = QMGPUContext::create();
    if (!context) {
        return QMUnexpected(context.error());
    }
    return std::make_shared<QMGPUDevice>(CreationKey{}, std::move(context).value());
}

QMExpected<std::shared_ptr<QMGPUDevice>, QMGPUError> QMGPUDevice::systemDefault() {
    static QMNoDestructor<QMExpected<std::shared_ptr<QMGPUDevice>, QMGPUError>> device(create());
    return *device;
}

QMGPUDevice::QMGPUDevice(CreationKey, std::shared_ptr<QMGPUContext> context) : context_(std::move(context)) {}

QMGPUDevice::~QMGPUDevice() = default;

std::uint64_t QMGPUDevice::registryID() const {
    return context_->registryID();
}

const std::string& QMGPUDevice::name() const {
    return context_->name();
}

std::uint32_t QMGPUDevice::maximumThreadsPerThreadgroup() const {
    return context_->limits().maximumThreadsPerThreadgroup;
}

std::uint32_t QMGPUDevice::maximumTextureSize2D() const {
    return context_->limits().maximumTextureSize2D;
}

std::uint32_t QMGPUDevice::maximumTextureSize3D() const {
    return context_->limits().maximumTextureSize3D;
}

std::uint64_t QMGPUDevice::maximumStorageBufferLength() const {
    return context_->limits().maximumStorageBufferLength;
}

QMExpected<void, QMGPUError> QMGPUDevice::finish() const {
    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError("Waiting for the GPU failed", *scope.error()));
    }
    glFinish();
    return QMGPUCheckErrors("The GPU reported an error");
}

QMExpected<std::shared_ptr<const QMGPUComputeProgram>, QMGPUError>
QMGPUDevice::sharedComputeProgram(std::string_view source, std::string_view label) const {
    {
        std::lock_guard guard(programLock_);
        if (auto found = programs_.find(source); found != programs_.end()) {
            return found->second;
        }
    }
    // Compiled outside the cache lock (compiling is slow); when two callers race, the first stored
    // program wins and the other is dropped, so every caller still gets the same object.
    auto compiled = QMGPUComputeProgram::compile(*this, source, label);
    if (!compiled) {
        return QMUnexpected(compiled.error());
    }
    auto program = std::make_shared<const QMGPUComputeProgram>(std::move(compiled).value());
    std::lock_guard guard(programLock_);
    return programs_.try_emplace(std::string(source), std::move(program)).first->second;
}

#include "QMGPUContext.h"
#include "QMGPUGL.h"

#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUContextScope.h>
#include <QMGPU/QMGPUDevice.h>
#include <limits>
#include <utility>

namespace {

bool rangeInside(std::size_t offset, std::size_t count, std::size_t length) {
    return offset <= length && count <= length - offset;
}

} // namespace

QMExpected<QMGPUBuffer, QMGPUError> QMGPUBuffer::make(const QMGPUDevice& device, std::size_t length) {
    static constexpr const char* what = "Buffer creation failed";
    if (length == 0) {
        return QMUnexpected(QMGPUError{std::string(what) + ": a length of 0"});
    }
    if (length > device.maximumStorageBufferLength() ||
        length > static_cast<std::size_t>(std::numeric_limits<GLsizeiptr>::max())) {
        return QMUnexpected(QMGPUError{std::string(what) + ": a length above the device's limit of " +
                                       std::to_string(device.maximumStorageBufferLength()) + " bytes"});
    }
    QMGPUContextScope scope(device);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what, *scope.error()));
    }
    QMGPUDrainErrors();
    GLuint name = 0;
    glCreateBuffers(1, &name);
    glNamedBufferStorage(name, static_cast<GLsizeiptr>(length), nullptr, GL_DYNAMIC_STORAGE_BIT);
    glClearNamedBufferData(name, GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, nullptr);
    if (auto checked = QMGPUCheckErrors(what); !checked) {
        glDeleteBuffers(1, &name);
        return QMUnexpected(checked.error());
    }
    return QMGPUBuffer(device.context(), length, name);
}

QMExpected<QMGPUBuffer, QMGPUError> QMGPUBuffer::make(const QMGPUDevice& device,
                                                      std::span<const std::byte> contents) {
    auto made = make(device, contents.size());
    if (!made) {
        return made;
    }
    if (auto uploaded = made->upload(0, contents); !uploaded) {
        return QMUnexpected(uploaded.error());
    }
    return made;
}

QMGPUBuffer::QMGPUBuffer(std::shared_ptr<QMGPUContext> context, std::size_t length, std::uint32_t name)
    : context_(std::move(context)), length_(length), name_(name) {}

QMGPUBuffer::QMGPUBuffer(QMGPUBuffer&& other) noexcept
    : context_(std::move(other.context_)), length_(std::exchange(other.length_, 0)),
      name_(std::exchange(other.name_, 0)) {}

QMGPUBuffer& QMGPUBuffer::operator=(QMGPUBuffer&& other) noexcept {
    if (this != &other) {
        release();
        context_ = std::move(other.context_);
        length_ = std::exchange(other.length_, 0);
        name_ = std::exchange(other.name_, 0);
    }
    return *this;
}

QMGPUBuffer::~QMGPUBuffer() {
    release();
}

void QMGPUBuffer::release() {
    if (name_ != 0 && context_) {
        QMGPUContextScope scope(*context_);
        if (scope) {
            glDeleteBuffers(1, &name_);
        }
    }
    name_ = 0;
    length_ = 0;
}

QMExpected<void, QMGPUError> QMGPUBuffer::upload(std::size_t offset, std::span<const std::byte> bytes) {
    static constexpr const char* what = "Buffer upload failed";
    if (name_ == 0) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the buffer was moved away"});
    }
    if (!rangeInside(offset, bytes.size(), length_)) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the range lies outside the buffer"});
    }
    if (bytes.empty()) {
        return {};
    }
    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what, *scope.error()));
    }
    QMGPUDrainErrors();
    glNamedBufferSubData(name_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                         bytes.data());
    return QMGPUCheckErrors(what);
}

QMExpected<void, QMGPUError> QMGPUBuffer::readback(std::size_t offset,
                                                   std::span<std::byte> destination) const {
    static constexpr const char* what = "Buffer readback failed";
    if (name_ == 0) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the buffer was moved away"});
    }
    if (!rangeInside(offset, destination.size(), length_)) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the range lies outside the buffer"});
    }
    if (destination.empty()) {
        return {};
    }
    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what, *scope.error()));
    }
    QMGPUDrainErrors();
    glGetNamedBufferSubData(name_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(destination.size()),
                            destination.data());
    return QMGPUCheckErrors(what);
}

QMExpected<void, QMGPUError> QMGPUBuffer::clear() {
    static constexpr const char* what = "Buffer clear failed";
    if (name_ == 0) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the buffer was moved away"});
    }
    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what, *scope.error()));
    }
    QMGPUDrainErrors();
    glClearNamedBufferData(name_, GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, nullptr);
    return QMGPUCheckErrors(what);
}

std::uint64_t QMGPUBuffer::deviceRegistryID() const {
    return context_ ? context_->registryID() : 0;
}

bool QMGPUBuffer::belongsTo(const QMGPUDevice& device) const {
    return context_ != nullptr && context_ == device.context();
}

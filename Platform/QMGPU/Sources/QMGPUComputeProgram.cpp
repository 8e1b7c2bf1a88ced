#include "QMGPUContext.h"
#include "QMGPUGL.h"
#include "QMGPUTextureFormats.h"

#include <QMGPU/QMGPUBuffer.h>
#include <QMGPU/QMGPUComputeProgram.h>
#include <QMGPU/QMGPUContextScope.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <limits>
#include <utility>
#include <vector>

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    }
    return log;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        glGetProgramInfoLog(program, length, nullptr, log.data());
        log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    }
    return log;
}

GLenum imageAccess(QMGPUImageAccess access) {
    switch (access) {
    case QMGPUImageAccess::read:
        return GL_READ_ONLY;
    case QMGPUImageAccess::write:
        return GL_WRITE_ONLY;
    case QMGPUImageAccess::readWrite:
        return GL_READ_WRITE;
    }
    return GL_READ_WRITE;
}

void setUniform(GLuint program, GLint location, const QMGPUComputeBindings::UniformValue& value) {
    if (const auto* number = std::get_if<float>(&value)) {
        glProgramUniform1f(program, location, *number);
    } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        glProgramUniform1i(program, location, *integer);
    } else if (const auto* unsignedInteger = std::get_if<std::uint32_t>(&value)) {
        glProgramUniform1ui(program, location, *unsignedInteger);
    } else if (const auto* triple = std::get_if<std::array<float, 3>>(&value)) {
        glProgramUniform3f(program, location, (*triple)[0], (*triple)[1], (*triple)[2]);
    } else if (const auto* numbers = std::get_if<std::vector<float>>(&value); numbers && !numbers->empty()) {
        glProgramUniform1fv(program, location, static_cast<GLsizei>(numbers->size()), numbers->data());
    } else if (const auto* integers = std::get_if<std::vector<std::int32_t>>(&value);
               integers && !integers->empty()) {
        glProgramUniform1iv(program, location, static_cast<GLsizei>(integers->size()), integers->data());
    }
}

// Deletes the per-dispatch uniform buffers when the dispatch ends (the context keeps their storage
// until the kernel that reads them has run).
struct TransientBuffers {
    std::vector<GLuint> names;
    TransientBuffers() = default;
    TransientBuffers(const TransientBuffers&) = delete;
    TransientBuffers& operator=(const TransientBuffers&) = delete;
    ~TransientBuffers() {
        if (!names.empty()) {
            glDeleteBuffers(static_cast<GLsizei>(names.size()), names.data());
        }
    }
};

} // namespace

QMExpected<QMGPUComputeProgram, QMGPUError>
QMGPUComputeProgram::compile(const QMGPUDevice& device, std::string_view source, std::string_view label) {
    const std::string what = "Compute program \"" + std::string(label) + "\"";
    if (source.empty() || source.size() > static_cast<std::size_t>(std::numeric_limits<GLint>::max())) {
        return QMUnexpected(QMGPUError{what + " has no source"});
    }
    QMGPUContextScope scope(device);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what.c_str(), *scope.error()));
    }
    QMGPUDrainErrors();
    const GLuint shader = glCreateShader(GL_COMPUTE_SHADER);
    const GLchar* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        const std::string log = shaderLog(shader);
        glDeleteShader(shader);
        QMGPUDrainErrors();
        return QMUnexpected(QMGPUError{what + " failed to compile: " + log});
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    glDetachShader(program, shader);
    glDeleteShader(shader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const std::string log = programLog(program);
        glDeleteProgram(program);
        QMGPUDrainErrors();
        return QMUnexpected(QMGPUError{what + " failed to link: " + log});
    }
    GLint size[3] = {1, 1, 1};
    glGetProgramiv(program, GL_COMPUTE_WORK_GROUP_SIZE, size);
    if (auto checked = QMGPUCheckErrors(what.c_str()); !checked) {
        glDeleteProgram(program);
        return QMUnexpected(checked.error());
    }
    return QMGPUComputeProgram(device.context(), program, std::string(label),
                               {static_cast<std::uint32_t>(size[0]), static_cast<std::uint32_t>(size[1]),
                                static_cast<std::uint32_t>(size[2])});
}

QMGPUComputeProgram::QMGPUComputeProgram(std::shared_ptr<QMGPUContext> context, std::uint32_t name,
                                         std::string label,
                                         const std::array<std::uint32_t, 3>& threadgroupSize)
    : context_(std::move(context)), name_(name), label_(std::move(label)), threadgroupSize_(threadgroupSize) {
}

QMGPUComputeProgram::QMGPUComputeProgram(QMGPUComputeProgram&& other) noexcept
    : context_(std::move(other.context_)), name_(std::exchange(other.name_, 0)),
      label_(std::move(other.label_)), threadgroupSize_(other.threadgroupSize_) {}

QMGPUComputeProgram& QMGPUComputeProgram::operator=(QMGPUComputeProgram&& other) noexcept {
    if (this != &other) {
        release();
        context_ = std::move(other.context_);
        name_ = std::exchange(other.name_, 0);
        label_ = std::move(other.label_);
        threadgroupSize_ = other.threadgroupSize_;
    }
    return *this;
}

QMGPUComputeProgram::~QMGPUComputeProgram() {
    release();
}

void QMGPUComputeProgram::release() {
    if (name_ != 0 && context_) {
        QMGPUContextScope scope(*context_);
        if (scope) {
            glDeleteProgram(name_);
        }
    }
    name_ = 0;
}

QMExpected<void, QMGPUError>
QMGPUComputeProgram::dispatch(const QMGPUComputeBindings& bindings,
                              const std::array<std::uint32_t, 3>& threadgroups) const {
    const std::string what = "Dispatch of \"" + label_ + "\" failed";
    const auto refuse = [&what](const std::string& reason) {
        return QMUnexpected(QMGPUError{what + ": " + reason});
    };
    if (name_ == 0) {
        return refuse("the program was moved away");
    }
    const QMGPUContextLimits& limits = context_->limits();
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (threadgroups[axis] == 0 || threadgroups[axis] > limits.maximumThreadgroups[axis]) {
            return refuse("a grid of 0 threadgroups or above the device's limit");
        }
    }
    for (const auto& sampled : bindings.sampledTextures()) {
        if (sampled.texture == nullptr || &sampled.texture->context() != context_.get() ||
            sampled.texture->name() == 0) {
            return refuse("a sampled texture of another device or moved away");
        }
        if (sampled.unit >= limits.maximumTextureUnits) {
            return refuse("texture unit " + std::to_string(sampled.unit) + " is above the device's limit");
        }
    }
    for (const auto& image : bindings.imageTextures()) {
        if (image.texture == nullptr || &image.texture->context() != context_.get() ||
            image.texture->name() == 0) {
            return refuse("an image texture of another device or moved away");
        }
        if (image.unit >= limits.maximumImageUnits) {
            return refuse("image unit " + std::to_string(image.unit) + " is above the device's limit");
        }
    }
    for (const auto& buffer : bindings.buffers()) {
        if (buffer.buffer == nullptr || &buffer.buffer->context() != context_.get() ||
            buffer.buffer->name() == 0) {
            return refuse("a buffer of another device or moved away");
        }
        const std::uint32_t limit = buffer.kind == QMGPUComputeBindings::BufferKind::storage
                                        ? limits.maximumStorageBufferBindings
                                        : limits.maximumUniformBufferBindings;
        if (buffer.binding >= limit) {
            return refuse("buffer binding " + std::to_string(buffer.binding) +
                          " is above the device's limit");
        }
    }
    for (const auto& record : bindings.uniformRecords()) {
        if (record.bytes.empty() || record.binding >= limits.maximumUniformBufferBindings) {
            return refuse("an empty uniform record or a binding above the device's limit");
        }
    }

    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what.c_str(), *scope.error()));
    }
    QMGPUDrainErrors();
    glUseProgram(name_);
    for (const auto& sampled : bindings.sampledTextures()) {
        glBindTextureUnit(sampled.unit, sampled.texture->name());
        if (!sampled.samplerUniformName.empty()) {
            const GLint location = glGetUniformLocation(name_, sampled.samplerUniformName.c_str());
            if (location >= 0) {
                glProgramUniform1i(name_, location, static_cast<GLint>(sampled.unit));
            }
        }
    }
    for (const auto& image : bindings.imageTextures()) {
        const QMGPUTextureFormatInfo& info = QMGPUTextureFormatInfoFor(image.texture->format());
        const GLboolean layered = image.texture->type() == QMGPUTextureType::texture3D ? GL_TRUE : GL_FALSE;
        glBindImageTexture(image.unit, image.texture->name(), 0, layered, 0, imageAccess(image.access),
                           info.internalFormat);
    }
    for (const auto& buffer : bindings.buffers()) {
        glBindBufferBase(buffer.kind == QMGPUComputeBindings::BufferKind::storage ? GL_SHADER_STORAGE_BUFFER
                                                                                  : GL_UNIFORM_BUFFER,
                         buffer.binding, buffer.buffer->name());
    }
    TransientBuffers transient;
    for (const auto& record : bindings.uniformRecords()) {
        GLuint buffer = 0;
        glCreateBuffers(1, &buffer);
        transient.names.push_back(buffer);
        glNamedBufferData(buffer, static_cast<GLsizeiptr>(record.bytes.size()), record.bytes.data(),
                          GL_STREAM_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, record.binding, buffer);
    }
    for (const auto& uniform : bindings.uniforms()) {
        const GLint location = glGetUniformLocation(name_, uniform.name.c_str());
        if (location >= 0) {
            setUniform(name_, location, uniform.value);
        }
    }
    glDispatchCompute(threadgroups[0], threadgroups[1], threadgroups[2]);
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    glUseProgram(0);
    return QMGPUCheckErrors(what.c_str());
}

QMExpected<void, QMGPUError>
QMGPUComputeProgram::dispatchThreads(const QMGPUComputeBindings& bindings,
                                     const std::array<std::uint32_t, 3>& threads) const {
    std::array<std::uint32_t, 3> groups{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::uint64_t size = threadgroupSize_[axis] == 0 ? 1 : threadgroupSize_[axis];
        groups[axis] =
            static_cast<std::uint32_t>((static_cast<std::uint64_t>(threads[axis]) + size - 1) / size);
    }
    return dispatch(bindings, groups);
}

std::uint64_t QMGPUComputeProgram::deviceRegistryID() const {
    return context_ ? context_->registryID() : 0;
}

bool QMGPUComputeProgram::belongsTo(const QMGPUDevice& device) const {
    return context_ != nullptr && context_ == device.context();
}

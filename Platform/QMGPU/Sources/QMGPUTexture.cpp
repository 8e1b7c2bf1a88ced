#include "QMGPUContext.h"
#include "QMGPUGL.h"
#include "QMGPUTextureFormats.h"

#include <QMGPU/QMGPUContextScope.h>
#include <QMGPU/QMGPUDevice.h>
#include <QMGPU/QMGPUTexture.h>
#include <limits>
#include <utility>

namespace {

// Row and image strides of client memory, checked against the region and the bytes at hand.
struct ClientLayout {
    GLint rowLength = 0;   // texels
    GLint imageHeight = 0; // rows
    std::size_t required = 0;
};

QMExpected<ClientLayout, QMGPUError> clientLayout(const QMGPUTextureRegion& region, std::size_t bytesPerTexel,
                                                  std::size_t bytesPerRow, std::size_t bytesPerImage,
                                                  std::size_t available, const char* what) {
    const auto refuse = [what](const char* reason) {
        return QMUnexpected(QMGPUError{std::string(what) + ": " + reason});
    };
    const std::size_t tightRow = static_cast<std::size_t>(region.width) * bytesPerTexel;
    const std::size_t row = bytesPerRow != 0 ? bytesPerRow : tightRow;
    if (row < tightRow || row % bytesPerTexel != 0) {
        return refuse("the bytes per row are shorter than a row or not whole texels");
    }
    std::size_t tightImage = 0;
    if (__builtin_mul_overflow(row, static_cast<std::size_t>(region.height), &tightImage)) {
        return refuse("the image is too large");
    }
    const std::size_t image = bytesPerImage != 0 ? bytesPerImage : tightImage;
    if (image < tightImage || image % row != 0) {
        return refuse("the bytes per image are shorter than an image or not whole rows");
    }
    std::size_t required = 0;
    std::size_t rows = 0;
    if (__builtin_mul_overflow(image, static_cast<std::size_t>(region.depth - 1), &required) ||
        __builtin_mul_overflow(row, static_cast<std::size_t>(region.height - 1), &rows) ||
        __builtin_add_overflow(required, rows, &required) ||
        __builtin_add_overflow(required, tightRow, &required)) {
        return refuse("the texture is too large");
    }
    if (available < required) {
        return refuse("too few bytes for the texels");
    }
    const std::size_t rowLength = row / bytesPerTexel;
    const std::size_t imageHeight = image / row;
    if (rowLength > static_cast<std::size_t>(std::numeric_limits<GLint>::max()) ||
        imageHeight > static_cast<std::size_t>(std::numeric_limits<GLint>::max())) {
        return refuse("the strides are too large");
    }
    return ClientLayout{static_cast<GLint>(rowLength), static_cast<GLint>(imageHeight), required};
}

bool regionInside(const QMGPUTextureRegion& region, const QMGPUTextureDescriptor& descriptor) {
    const auto fits = [](std::uint32_t origin, std::uint32_t size, std::uint32_t limit) {
        return size >= 1 && origin <= limit && size <= limit - origin;
    };
    return fits(region.x, region.width, descriptor.width) &&
           fits(region.y, region.height, descriptor.height) && fits(region.z, region.depth, descriptor.depth);
}

} // namespace

QMExpected<QMGPUTexture, QMGPUError> QMGPUTexture::make(const QMGPUDevice& device,
                                                        const QMGPUTextureDescriptor& descriptor) {
    const auto refuse = [](const std::string& reason) {
        return QMUnexpected(QMGPUError{"Texture creation failed: " + reason});
    };
    if (descriptor.width == 0 || descriptor.height == 0 || descriptor.depth == 0) {
        return refuse("a size of 0");
    }
    const bool is3D = descriptor.type == QMGPUTextureType::texture3D;
    if (descriptor.type == QMGPUTextureType::texture1D && descriptor.height != 1) {
        return refuse("a 1D texture must be 1 texel high");
    }
    if (!is3D && descriptor.depth != 1) {
        return refuse("only a 3D texture has depth");
    }
    const std::uint32_t limit = is3D ? device.maximumTextureSize3D() : device.maximumTextureSize2D();
    if (descriptor.width > limit || descriptor.height > limit || descriptor.depth > limit) {
        return refuse("a size above the device's limit of " + std::to_string(limit));
    }
    const QMGPUTextureFormatInfo& info = QMGPUTextureFormatInfoFor(descriptor.format);
    QMGPUContextScope scope(device);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError("Texture creation failed", *scope.error()));
    }
    QMGPUDrainErrors();
    GLuint name = 0;
    glCreateTextures(QMGPUTextureTarget(descriptor.type), 1, &name);
    const auto width = static_cast<GLsizei>(descriptor.width);
    const auto height = static_cast<GLsizei>(descriptor.height);
    const auto depth = static_cast<GLsizei>(descriptor.depth);
    switch (descriptor.type) {
    case QMGPUTextureType::texture1D:
        glTextureStorage1D(name, 1, info.internalFormat, width);
        break;
    case QMGPUTextureType::texture2D:
        glTextureStorage2D(name, 1, info.internalFormat, width, height);
        break;
    case QMGPUTextureType::texture3D:
        glTextureStorage3D(name, 1, info.internalFormat, width, height, depth);
        break;
    }
    // Integer textures cannot be filtered; they always sample the nearest texel.
    const GLint filter =
        descriptor.filter == QMGPUSamplerFilter::linear && !info.integer ? GL_LINEAR : GL_NEAREST;
    glTextureParameteri(name, GL_TEXTURE_MIN_FILTER, filter);
    glTextureParameteri(name, GL_TEXTURE_MAG_FILTER, filter);
    glTextureParameteri(name, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTextureParameteri(name, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTextureParameteri(name, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTextureParameteri(name, GL_TEXTURE_MAX_LEVEL, 0);
    if (auto checked = QMGPUCheckErrors("Texture creation failed"); !checked) {
        glDeleteTextures(1, &name);
        return QMUnexpected(checked.error());
    }
    return QMGPUTexture(device.context(), descriptor, name);
}

QMExpected<QMGPUTexture, QMGPUError> QMGPUTexture::make2D(const QMGPUDevice& device,
                                                          QMGPUTextureFormat format, std::uint32_t width,
                                                          std::uint32_t height, QMGPUSamplerFilter filter) {
    return make(device, {QMGPUTextureType::texture2D, format, width, height, 1, filter});
}

QMExpected<QMGPUTexture, QMGPUError> QMGPUTexture::make3D(const QMGPUDevice& device,
                                                          QMGPUTextureFormat format, std::uint32_t width,
                                                          std::uint32_t height, std::uint32_t depth,
                                                          QMGPUSamplerFilter filter) {
    return make(device, {QMGPUTextureType::texture3D, format, width, height, depth, filter});
}

QMGPUTexture::QMGPUTexture(std::shared_ptr<QMGPUContext> context, const QMGPUTextureDescriptor& descriptor,
                           std::uint32_t name)
    : context_(std::move(context)), descriptor_(descriptor), name_(name) {}

QMGPUTexture::QMGPUTexture(QMGPUTexture&& other) noexcept
    : context_(std::move(other.context_)), descriptor_(other.descriptor_),
      name_(std::exchange(other.name_, 0)) {}

QMGPUTexture& QMGPUTexture::operator=(QMGPUTexture&& other) noexcept {
    if (this != &other) {
        release();
        context_ = std::move(other.context_);
        descriptor_ = other.descriptor_;
        name_ = std::exchange(other.name_, 0);
    }
    return *this;
}

QMGPUTexture::~QMGPUTexture() {
    release();
}

void QMGPUTexture::release() {
    if (name_ != 0 && context_) {
        QMGPUContextScope scope(*context_);
        if (scope) {
            glDeleteTextures(1, &name_);
        }
    }
    name_ = 0;
}

std::size_t QMGPUTexture::byteCount() const {
    return static_cast<std::size_t>(descriptor_.width) * descriptor_.height * descriptor_.depth *
           QMGPUTextureFormatBytesPerTexel(descriptor_.format);
}

QMExpected<void, QMGPUError> QMGPUTexture::upload(std::span<const std::byte> bytes, std::size_t bytesPerRow,
                                                  std::size_t bytesPerImage) {
    return uploadRegion({0, 0, 0, descriptor_.width, descriptor_.height, descriptor_.depth}, bytes,
                        bytesPerRow, bytesPerImage);
}

QMExpected<void, QMGPUError> QMGPUTexture::uploadRegion(const QMGPUTextureRegion& region,
                                                        std::span<const std::byte> bytes,
                                                        std::size_t bytesPerRow, std::size_t bytesPerImage) {
    static constexpr const char* what = "Texture upload failed";
    if (name_ == 0) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the texture was moved away"});
    }
    if (!regionInside(region, descriptor_)) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the region lies outside the texture"});
    }
    const QMGPUTextureFormatInfo& info = QMGPUTextureFormatInfoFor(descriptor_.format);
    auto layout = clientLayout(region, info.bytesPerTexel, bytesPerRow, bytesPerImage, bytes.size(), what);
    if (!layout) {
        return QMUnexpected(layout.error());
    }
    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what, *scope.error()));
    }
    QMGPUDrainErrors();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, layout->rowLength);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, layout->imageHeight);
    const auto x = static_cast<GLint>(region.x);
    const auto y = static_cast<GLint>(region.y);
    const auto z = static_cast<GLint>(region.z);
    const auto width = static_cast<GLsizei>(region.width);
    const auto height = static_cast<GLsizei>(region.height);
    const auto depth = static_cast<GLsizei>(region.depth);
    switch (descriptor_.type) {
    case QMGPUTextureType::texture1D:
        glTextureSubImage1D(name_, 0, x, width, info.clientFormat, info.clientType, bytes.data());
        break;
    case QMGPUTextureType::texture2D:
        glTextureSubImage2D(name_, 0, x, y, width, height, info.clientFormat, info.clientType, bytes.data());
        break;
    case QMGPUTextureType::texture3D:
        glTextureSubImage3D(name_, 0, x, y, z, width, height, depth, info.clientFormat, info.clientType,
                            bytes.data());
        break;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
    return QMGPUCheckErrors(what);
}

QMExpected<void, QMGPUError> QMGPUTexture::readback(std::span<std::byte> destination, std::size_t bytesPerRow,
                                                    std::size_t bytesPerImage) const {
    static constexpr const char* what = "Texture readback failed";
    if (name_ == 0) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the texture was moved away"});
    }
    const QMGPUTextureFormatInfo& info = QMGPUTextureFormatInfoFor(descriptor_.format);
    auto layout = clientLayout({0, 0, 0, descriptor_.width, descriptor_.height, descriptor_.depth},
                               info.bytesPerTexel, bytesPerRow, bytesPerImage, destination.size(), what);
    if (!layout) {
        return QMUnexpected(layout.error());
    }
    if (destination.size() > static_cast<std::size_t>(std::numeric_limits<GLsizei>::max())) {
        destination = destination.first(layout->required);
    }
    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what, *scope.error()));
    }
    QMGPUDrainErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, layout->rowLength);
    glPixelStorei(GL_PACK_IMAGE_HEIGHT, layout->imageHeight);
    glGetTextureImage(name_, 0, info.clientFormat, info.clientType, static_cast<GLsizei>(destination.size()),
                      destination.data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_IMAGE_HEIGHT, 0);
    return QMGPUCheckErrors(what);
}

QMExpected<void, QMGPUError> QMGPUTexture::copyFrom(const QMGPUTexture& source) {
    static constexpr const char* what = "Texture copy failed";
    if (name_ == 0 || source.name_ == 0) {
        return QMUnexpected(QMGPUError{std::string(what) + ": a texture was moved away"});
    }
    if (source.context_ != context_) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the textures belong to different devices"});
    }
    if (source.descriptor_.type != descriptor_.type || source.descriptor_.format != descriptor_.format ||
        source.descriptor_.width != descriptor_.width || source.descriptor_.height != descriptor_.height ||
        source.descriptor_.depth != descriptor_.depth) {
        return QMUnexpected(QMGPUError{std::string(what) + ": the textures differ in type, format or size"});
    }
    if (&source == this) {
        return {};
    }
    QMGPUContextScope scope(*context_);
    if (!scope) {
        return QMUnexpected(QMGPUNotCurrentError(what, *scope.error()));
    }
    QMGPUDrainErrors();
    const GLenum target = QMGPUTextureTarget(descriptor_.type);
    glCopyImageSubData(source.name_, target, 0, 0, 0, 0, name_, target, 0, 0, 0, 0,
                       static_cast<GLsizei>(descriptor_.width), static_cast<GLsizei>(descriptor_.height),
                       static_cast<GLsizei>(descriptor_.depth));
    return QMGPUCheckErrors(what);
}

std::uint64_t QMGPUTexture::deviceRegistryID() const {
    return context_ ? context_->registryID() : 0;
}

bool QMGPUTexture::belongsTo(const QMGPUDevice& device) const {
    return context_ != nullptr && context_ == device.context();
}

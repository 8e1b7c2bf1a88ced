#include "Transfer/QMTransferSurface.h"

#include <QMMedia/QMImageBufferKeys.h>

namespace {

QMUnexpected<QMPixelTransferError> invalid(std::string message) {
    return QMUnexpected(QMPixelTransferError{QMPixelTransferError::Kind::invalidImage, std::move(message)});
}

// Bytes of one row of each plane of a layout at a width.
std::array<std::size_t, 3> rowBytes(QMTransferLayout layout, std::int32_t width) {
    const auto w = static_cast<std::size_t>(width);
    const std::size_t half = (w + 1) / 2;
    switch (layout) {
    case QMTransferLayout::v210:
        return {(w + 5) / 6 * 16, 0, 0};
    case QMTransferLayout::v216:
        return {half * 8, 0, 0};
    case QMTransferLayout::r10k:
    case QMTransferLayout::bgra8:
        return {w * 4, 0, 0};
    case QMTransferLayout::uyvy8:
        return {half * 4, 0, 0};
    case QMTransferLayout::nv12:
        return {w, half * 2, 0};
    case QMTransferLayout::p010:
    case QMTransferLayout::p210:
        return {w * 2, half * 4, 0};
    case QMTransferLayout::yuv420p:
    case QMTransferLayout::yuv422p:
        return {w, half, half};
    case QMTransferLayout::yuv420p10:
    case QMTransferLayout::yuv422p10:
        return {w * 2, half * 2, half * 2};
    case QMTransferLayout::yuv444p10:
        return {w * 2, w * 2, w * 2};
    }
    return {};
}

} // namespace

QMTransferLayoutTraits QMTransferTraits(QMTransferLayout layout) {
    switch (layout) {
    case QMTransferLayout::v210:
    case QMTransferLayout::p210:
    case QMTransferLayout::yuv422p10:
        return {false, 10, 1, 0};
    case QMTransferLayout::v216:
        return {false, 16, 1, 0};
    case QMTransferLayout::r10k:
        return {true, 10, 0, 0};
    case QMTransferLayout::bgra8:
        return {true, 8, 0, 0};
    case QMTransferLayout::uyvy8:
    case QMTransferLayout::yuv422p:
        return {false, 8, 1, 0};
    case QMTransferLayout::nv12:
    case QMTransferLayout::yuv420p:
        return {false, 8, 1, 1};
    case QMTransferLayout::p010:
    case QMTransferLayout::yuv420p10:
        return {false, 10, 1, 1};
    case QMTransferLayout::yuv444p10:
        return {false, 10, 0, 0};
    }
    return {};
}

QMTransferMatrixCoefficients QMTransferCoefficients(QMTransferMatrix matrix) {
    switch (matrix) {
    case QMTransferMatrix::bt601:
        return {0.299, 0.114};
    case QMTransferMatrix::bt2020:
        return {0.2627, 0.0593};
    case QMTransferMatrix::bt709:
        break;
    }
    return {0.2126, 0.0722};
}

std::optional<QMTransferMatrix> QMTransferMatrixForTag(const std::string& tag) {
    if (tag.empty() || tag == kQMImageBufferYCbCrMatrix_ITU_R_709_2) {
        return QMTransferMatrix::bt709;
    }
    if (tag == kQMImageBufferYCbCrMatrix_ITU_R_601_4) {
        return QMTransferMatrix::bt601;
    }
    if (tag == kQMImageBufferYCbCrMatrix_ITU_R_2020) {
        return QMTransferMatrix::bt2020;
    }
    return std::nullopt;
}

QMExpected<QMTransferSurface, QMPixelTransferError> QMTransferSurfaceOf(const QMPixelBuffer& buffer) {
    QMTransferSurface surface;
    surface.width = buffer.width();
    surface.height = buffer.height();
    surface.name = QMPixelFormatName(buffer.pixelFormat());
    switch (buffer.pixelFormat()) {
    case kQMPixelFormatV210:
        surface.layout = QMTransferLayout::v210;
        break;
    case kQMPixelFormatV216:
        surface.layout = QMTransferLayout::v216;
        break;
    case kQMPixelFormatR10k:
        surface.layout = QMTransferLayout::r10k;
        surface.fullRange = true;
        break;
    case kQMPixelFormat2vuy:
        surface.layout = QMTransferLayout::uyvy8;
        break;
    case kQMPixelFormatBGRA:
        surface.layout = QMTransferLayout::bgra8;
        surface.fullRange = true;
        break;
    case kQMPixelFormat420v:
    case kQMPixelFormat420f:
        surface.layout = QMTransferLayout::nv12;
        surface.fullRange = buffer.pixelFormat() == kQMPixelFormat420f;
        break;
    case kQMPixelFormatX420:
    case kQMPixelFormatXf20:
        surface.layout = QMTransferLayout::p010;
        surface.fullRange = buffer.pixelFormat() == kQMPixelFormatXf20;
        break;
    case kQMPixelFormatX422:
        surface.layout = QMTransferLayout::p210;
        break;
    default:
        return QMUnexpected(QMPixelTransferError{QMPixelTransferError::Kind::unsupportedPair,
                                                 "pixel format " + surface.name + " is not transferred"});
    }
    // Pixel memory is only read or written through the session's calls; a buffer's bytes are
    // writable by whoever holds it non-const, which the destination's caller does.
    auto& bytes = const_cast<QMPixelBuffer&>(buffer);
    if (buffer.isPlanar()) {
        for (std::size_t plane = 0; plane < buffer.planeCount(); ++plane) {
            surface.planes[plane] = reinterpret_cast<std::uint8_t*>(bytes.planeBytes(plane).data());
            surface.strides[plane] = buffer.bytesPerRowOfPlane(plane);
        }
    } else {
        surface.planes[0] = reinterpret_cast<std::uint8_t*>(bytes.bytes().data());
        surface.strides[0] = buffer.bytesPerRow();
    }
    return surface;
}

QMExpected<QMTransferSurface, QMPixelTransferError> QMTransferSurfaceOf(const QMPlanarImage& image) {
    QMTransferSurface surface;
    surface.name = QMPlanarPixelFormatName(image.format);
    switch (image.format) {
    case QMPlanarPixelFormat::yuv420p:
        surface.layout = QMTransferLayout::yuv420p;
        break;
    case QMPlanarPixelFormat::yuv422p:
        surface.layout = QMTransferLayout::yuv422p;
        break;
    case QMPlanarPixelFormat::yuv420p10:
        surface.layout = QMTransferLayout::yuv420p10;
        break;
    case QMPlanarPixelFormat::yuv422p10:
        surface.layout = QMTransferLayout::yuv422p10;
        break;
    case QMPlanarPixelFormat::yuv444p10:
        surface.layout = QMTransferLayout::yuv444p10;
        break;
    default:
        return QMUnexpected(
            QMPixelTransferError{QMPixelTransferError::Kind::unsupportedPair, "unknown planar format"});
    }
    if (image.width < 1 || image.height < 1 || image.width > QMPixelBuffer::maximumDimension ||
        image.height > QMPixelBuffer::maximumDimension) {
        return invalid(surface.name + " image of " + std::to_string(image.width) + "x" +
                       std::to_string(image.height) + " is out of range");
    }
    const std::array<std::size_t, 3> needed = rowBytes(surface.layout, image.width);
    for (std::size_t plane = 0; plane < 3; ++plane) {
        if (image.planes[plane] == nullptr || image.bytesPerRow[plane] < needed[plane]) {
            return invalid(surface.name + " image plane " + std::to_string(plane) +
                           " is missing or its rows are too short");
        }
        surface.planes[plane] = reinterpret_cast<std::uint8_t*>(image.planes[plane]);
        surface.strides[plane] = image.bytesPerRow[plane];
    }
    surface.width = image.width;
    surface.height = image.height;
    surface.fullRange = image.color.fullRange.value_or(false);
    return surface;
}

std::string QMPlanarPixelFormatName(QMPlanarPixelFormat format) {
    switch (format) {
    case QMPlanarPixelFormat::yuv420p:
        return "yuv420p";
    case QMPlanarPixelFormat::yuv422p:
        return "yuv422p";
    case QMPlanarPixelFormat::yuv420p10:
        return "yuv420p10";
    case QMPlanarPixelFormat::yuv422p10:
        return "yuv422p10";
    case QMPlanarPixelFormat::yuv444p10:
        return "yuv444p10";
    }
    return "unknown";
}

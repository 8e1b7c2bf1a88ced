#include <QMMedia/QMPixelBuffer.h>

namespace {

// Bytes per pixel of the packed single-plane formats, or 0 when unsupported.
std::size_t bytesPerPixel(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
    case kQMPixelFormat2vuy:
        return 2;
    case kQMPixelFormatBGRA:
        return 4;
    default:
        return 0;
    }
}

// Rows start on 64-byte boundaries, which the conversion kernels rely on.
constexpr std::size_t kRowAlignment = 64;

} // namespace

QMPixelBuffer::QMPixelBuffer(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat,
                             std::size_t bytesPerRow)
    : width_(width), height_(height), pixelFormat_(pixelFormat), bytesPerRow_(bytesPerRow),
      storage_(std::make_unique<std::byte[]>(bytesPerRow * static_cast<std::size_t>(height))) {}

QMPixelBufferRef QMPixelBuffer::create(std::int32_t width, std::int32_t height, std::uint32_t pixelFormat) {
    const std::size_t pixelBytes = bytesPerPixel(pixelFormat);
    if (width <= 0 || height <= 0 || pixelBytes == 0 || width > 32768 || height > 32768) {
        return nullptr;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * pixelBytes;
    const std::size_t alignedRowBytes = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    return std::make_shared<QMPixelBuffer>(width, height, pixelFormat, alignedRowBytes);
}

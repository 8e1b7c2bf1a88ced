#include <QMColorProcessing/Preview/PreviewPlanarBufferLayout.h>
#include <QMMedia/QMPixelFormat.h>

namespace {

constexpr std::int64_t maximumSide = 16384;

} // namespace

std::optional<std::uint32_t> PreviewPlanarBufferLayout::bitDepthFor(std::uint32_t pixelFormat) {
    switch (pixelFormat) {
    case kQMPixelFormat420v:
    case kQMPixelFormat420f:
        return 8u;
    case kQMPixelFormatX420:
    case kQMPixelFormatXf20:
        return 10u;
    default:
        return std::nullopt;
    }
}

std::optional<PreviewPlanarBufferLayout> PreviewPlanarBufferLayout::resolve(const QMPixelBuffer& buffer) {
    BufferGeometry geometry;
    geometry.width = buffer.width();
    geometry.height = buffer.height();
    geometry.pixelFormat = buffer.pixelFormat();
    geometry.planeCount = static_cast<std::int64_t>(buffer.planeCount());
    geometry.lumaWidth = buffer.widthOfPlane(0);
    geometry.lumaHeight = buffer.heightOfPlane(0);
    geometry.lumaBytesPerRow = static_cast<std::int64_t>(buffer.bytesPerRowOfPlane(0));
    geometry.chromaPlaneWidth = buffer.widthOfPlane(1);
    geometry.chromaPlaneHeight = buffer.heightOfPlane(1);
    geometry.chromaBytesPerRow = static_cast<std::int64_t>(buffer.bytesPerRowOfPlane(1));
    geometry.dataSize = static_cast<std::int64_t>(buffer.bytes().size());
    return resolve(geometry);
}

std::optional<PreviewPlanarBufferLayout> PreviewPlanarBufferLayout::resolve(const BufferGeometry& geometry) {
    const auto depth = bitDepthFor(geometry.pixelFormat);
    if (!depth || geometry.width < 1 || geometry.width > maximumSide || geometry.height < 1 ||
        geometry.height > maximumSide || geometry.planeCount != 2) {
        return std::nullopt;
    }
    const std::int64_t bytesPerSample = *depth == 8 ? 1 : 2;
    if (geometry.lumaWidth != geometry.width || geometry.lumaHeight != geometry.height) {
        return std::nullopt;
    }
    const std::int64_t chromaWidth = (geometry.width + 1) / 2;
    const std::int64_t chromaHeight = (geometry.height + 1) / 2;
    if (geometry.chromaPlaneWidth != chromaWidth || geometry.chromaPlaneHeight != chromaHeight) {
        return std::nullopt;
    }
    // One Cb and one Cr sample per chroma pixel: the width rounded up to even samples.
    if (geometry.lumaBytesPerRow < geometry.width * bytesPerSample ||
        geometry.chromaBytesPerRow < chromaWidth * 2 * bytesPerSample) {
        return std::nullopt;
    }
    std::int64_t lumaBytes = 0, chromaBytes = 0, total = 0;
    if (__builtin_mul_overflow(geometry.height, geometry.lumaBytesPerRow, &lumaBytes) ||
        __builtin_mul_overflow(chromaHeight, geometry.chromaBytesPerRow, &chromaBytes) ||
        __builtin_add_overflow(lumaBytes, chromaBytes, &total) || total < 1 || geometry.dataSize < total) {
        return std::nullopt;
    }
    PreviewPlanarBufferLayout layout;
    layout.width = geometry.width;
    layout.height = geometry.height;
    layout.chromaWidth = chromaWidth;
    layout.chromaHeight = chromaHeight;
    layout.lumaPitch = geometry.lumaBytesPerRow;
    layout.chromaPitch = geometry.chromaBytesPerRow;
    layout.bitDepth = *depth;
    return layout;
}

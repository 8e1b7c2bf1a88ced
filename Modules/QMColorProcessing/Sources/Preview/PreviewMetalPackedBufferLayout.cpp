#include <QMColorProcessing/Preview/PreviewMetalPackedBufferLayout.h>
#include <limits>

namespace {

constexpr std::int64_t maximumSide = 16384;
constexpr std::int64_t uint32Maximum = std::numeric_limits<std::uint32_t>::max();

} // namespace

std::optional<PreviewMetalPackedBufferLayout>
PreviewMetalPackedBufferLayout::resolve(std::int64_t width, std::int64_t height, std::int64_t bytesPerRow,
                                        std::int64_t dataSize, bool isV210) {
    if (width < 1 || width > maximumSide || width % 2 != 0 || height < 1 || height > maximumSide ||
        bytesPerRow < 1 || dataSize < 1 || bytesPerRow > uint32Maximum) {
        return std::nullopt;
    }
    const std::int64_t pixelsPerGroup = isV210 ? 6 : 2;
    const std::int64_t bytesPerGroup = isV210 ? 16 : 4;
    const std::int64_t groupCount = (width + pixelsPerGroup - 1) / pixelsPerGroup;
    std::int64_t neededRowBytes = 0;
    if (__builtin_mul_overflow(groupCount, bytesPerGroup, &neededRowBytes) || bytesPerRow < neededRowBytes) {
        return std::nullopt;
    }
    if (isV210 && bytesPerRow % 4 != 0) {
        return std::nullopt;
    }
    std::int64_t totalBytes = 0;
    if (__builtin_mul_overflow(bytesPerRow, height, &totalBytes) || totalBytes < 1 ||
        totalBytes > uint32Maximum || dataSize < totalBytes) {
        return std::nullopt;
    }
    PreviewMetalPackedBufferLayout layout;
    layout.width = static_cast<std::uint32_t>(width);
    layout.height = static_cast<std::uint32_t>(height);
    layout.byteRowStride = static_cast<std::uint32_t>(bytesPerRow);
    layout.unpackRowStride = static_cast<std::uint32_t>(isV210 ? bytesPerRow / 4 : bytesPerRow);
    layout.groupCount = groupCount;
    layout.totalBytes = totalBytes;
    return layout;
}

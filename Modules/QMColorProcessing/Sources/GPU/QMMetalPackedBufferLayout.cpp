#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <limits>

bool QMMetalResolvePackedBufferLayout(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerRow,
                                      bool isV210, QMMetalPackedBufferLayout& layout) {
    constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    layout = {};
    if (width == 0 || height == 0 || width > limit || height > limit) {
        return false;
    }
    if (bytesPerRow == 0 || bytesPerRow > limit) {
        return false;
    }
    if (width % 2 != 0) {
        return false;
    }
    const std::uint64_t pixelsPerGroup = isV210 ? 6 : 2;
    const std::uint64_t bytesPerGroup = isV210 ? 16 : 4;
    const std::uint64_t groups = (width + pixelsPerGroup - 1) / pixelsPerGroup;
    if (bytesPerRow < groups * bytesPerGroup) {
        return false;
    }
    if (isV210 && bytesPerRow % 4 != 0) {
        return false;
    }
    const std::uint64_t total = height * bytesPerRow; // both below 2^32: no overflow in 64 bits
    if (total > limit) {
        return false;
    }
    layout.groupsPerRow = static_cast<std::uint32_t>(groups);
    layout.totalBytes = static_cast<std::uint32_t>(total);
    layout.rowStride = static_cast<std::uint32_t>(isV210 ? bytesPerRow / 4 : bytesPerRow);
    return true;
}

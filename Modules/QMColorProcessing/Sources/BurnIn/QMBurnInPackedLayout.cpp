#include <QMColorProcessing/BurnIn/QMBurnInPackedLayout.h>
#include <QMMedia/QMPixelFormat.h>
#include <limits>

std::optional<QMPixelBufferPackedLayout> QMPixelBufferHasValidPackedLayout(const QMPixelBuffer* frame,
                                                                           std::int64_t expectedWidth,
                                                                           std::int64_t expectedHeight,
                                                                           std::uint32_t expectedFormat) {
    if (frame == nullptr || frame->isPlanar()) {
        return std::nullopt;
    }
    const std::int64_t width = frame->width();
    const std::int64_t height = frame->height();
    if (width != expectedWidth || height != expectedHeight || frame->pixelFormat() != expectedFormat ||
        width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const auto w = static_cast<std::uint64_t>(width);
    std::uint64_t minimumRow = 0;
    switch (expectedFormat) {
    case kQMPixelFormat2vuy:
        if (w % 2 != 0) {
            return std::nullopt;
        }
        minimumRow = w * 2;
        break;
    case kQMPixelFormatV210:
        minimumRow = (w + 5) / 6 * 16;
        break;
    case kQMPixelFormatBGRA:
        minimumRow = w * 4;
        break;
    default:
        return std::nullopt;
    }
    const std::size_t bytesPerRow = frame->bytesPerRow();
    if (bytesPerRow < minimumRow) {
        return std::nullopt;
    }
    const auto rows = static_cast<std::size_t>(height);
    if (bytesPerRow > std::numeric_limits<std::size_t>::max() / rows) {
        return std::nullopt;
    }
    const std::size_t totalBytes = bytesPerRow * rows;
    if (frame->bytes().size() < totalBytes) {
        return std::nullopt;
    }
    return QMPixelBufferPackedLayout{bytesPerRow, totalBytes};
}

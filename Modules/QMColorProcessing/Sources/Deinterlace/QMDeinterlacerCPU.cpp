// The deinterlace on the processor: the bottom field is mended row by row from the top field, which
// is never changed, so the frame can be worked on in place.

#include "Deinterlace/DeinterlaceKernels.h"

#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>
#include <QMColorProcessing/Deinterlace/QMDeinterlacer.h>
#include <QMColorProcessing/GPU/QMMetalPackedBufferLayout.h>
#include <QMMedia/QMPixelFormat.h>

bool QMDeinterlacer::applyOnCPU(QMPixelBuffer* frame) {
    if (frame == nullptr || frame->isPlanar() || frame->width() <= 0 || frame->height() <= 0) {
        return false;
    }
    const auto width = static_cast<std::size_t>(frame->width());
    const auto height = static_cast<std::size_t>(frame->height());
    const std::size_t bytesPerRow = frame->bytesPerRow();
    const std::uint32_t format = frame->pixelFormat();
    std::size_t units = 0;
    switch (format) {
    case kQMPixelFormatBGRA:
        if (bytesPerRow < width * 4) {
            return false;
        }
        units = width;
        break;
    case kQMPixelFormat2vuy:
    case kQMPixelFormatV210: {
        QMMetalPackedBufferLayout layout;
        if (!QMMetalResolvePackedBufferLayout(width, height, bytesPerRow, format == kQMPixelFormatV210,
                                              layout)) {
            return false;
        }
        units = layout.groupsPerRow;
        break;
    }
    default:
        return false;
    }
    if (frame->bytes().size() / height < bytesPerRow) {
        return false;
    }
    QMPixelBufferBaseAddressLock lock(frame, QMPixelBufferLockMode::readWrite);
    if (!lock.isLocked()) {
        return false;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(frame->bytes().data());
    for (std::size_t y = 1; y < height; y += 2) {
        std::uint8_t* row = bytes + y * bytesPerRow;
        const std::uint8_t* above = row - bytesPerRow;
        const std::uint8_t* below = y + 1 < height ? row + bytesPerRow : above;
        switch (format) {
        case kQMPixelFormatBGRA:
            deinterlace_kernels::bgraRow(row, above, below, units);
            break;
        case kQMPixelFormat2vuy:
            deinterlace_kernels::uyvyRow(row, above, below, units);
            break;
        default:
            deinterlace_kernels::v210Row(row, above, below, units);
            break;
        }
    }
    return lock.unlock();
}

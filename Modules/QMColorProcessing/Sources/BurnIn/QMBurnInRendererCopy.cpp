// Copying a captured frame into a frame from the caller's pool, which the writers then draw into.

#include <QMColorProcessing/BurnIn/QMBurnInBaseAddressLock.h>
#include <QMColorProcessing/BurnIn/QMBurnInPackedLayout.h>
#include <QMColorProcessing/BurnIn/QMBurnInRenderer.h>
#include <QMMedia/QMPixelFormat.h>
#include <algorithm>
#include <cstring>

QMPixelBufferRef QMBurnInRenderer::copyPixelBuffer(const QMPixelBuffer* frame,
                                                   std::optional<QMBurnInPixelBufferPool>* poolSlot) {
    if (frame == nullptr || poolSlot == nullptr) {
        return nullptr;
    }
    const std::uint32_t format = frame->pixelFormat();
    if (format != kQMPixelFormatBGRA && format != kQMPixelFormat2vuy && format != kQMPixelFormatV210) {
        return nullptr;
    }
    const auto sourceLayout =
        QMPixelBufferHasValidPackedLayout(frame, frame->width(), frame->height(), format);
    if (!sourceLayout) {
        return nullptr;
    }
    std::optional<QMBurnInPixelBufferPool>& pool = *poolSlot;
    if (pool && (pool->width() != frame->width() || pool->height() != frame->height() ||
                 pool->pixelFormat() != format)) {
        pool.reset();
    }
    if (!pool) {
        pool = QMBurnInPixelBufferPool::make(frame->width(), frame->height(), format);
        if (!pool) {
            return nullptr;
        }
    }
    QMPixelBufferRef copy = pool->makeBuffer();
    if (!copy) {
        return nullptr;
    }
    const auto copyLayout =
        QMPixelBufferHasValidPackedLayout(copy.get(), frame->width(), frame->height(), format);
    if (!copyLayout) {
        pool.reset();
        return nullptr;
    }

    QMPixelBufferBaseAddressLock sourceLock(frame, QMPixelBufferLockMode::readOnly);
    if (!sourceLock.isLocked()) {
        return nullptr;
    }
    QMPixelBufferBaseAddressLock copyLock(copy.get(), QMPixelBufferLockMode::readWrite);
    if (!copyLock.isLocked()) {
        return nullptr;
    }
    const auto* in = reinterpret_cast<const std::uint8_t*>(frame->bytes().data());
    auto* out = reinterpret_cast<std::uint8_t*>(copy->bytes().data());
    if (sourceLayout->bytesPerRow == copyLayout->bytesPerRow) {
        std::memcpy(out, in, sourceLayout->totalBytes);
    } else {
        const std::size_t rowBytes = std::min(sourceLayout->bytesPerRow, copyLayout->bytesPerRow);
        for (std::size_t row = 0; row < static_cast<std::size_t>(frame->height()); ++row) {
            std::uint8_t* outRow = out + row * copyLayout->bytesPerRow;
            std::memcpy(outRow, in + row * sourceLayout->bytesPerRow, rowBytes);
            std::memset(outRow + rowBytes, 0, copyLayout->bytesPerRow - rowBytes);
        }
    }
    if (!QMUnlockPixelBuffersInReverse(sourceLock, copyLock)) {
        return nullptr;
    }
    frame->propagateAttachments(*copy);
    return copy;
}

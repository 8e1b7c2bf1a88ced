#include <QMColorProcessing/BurnIn/QMBurnInPixelBufferPool.h>
#include <QMMedia/QMPixelFormat.h>

std::optional<QMBurnInPixelBufferPool> QMBurnInPixelBufferPool::make(std::int32_t width, std::int32_t height,
                                                                     std::uint32_t pixelFormat) {
    if (width < 1 || height < 1 || width > QMPixelBuffer::maximumDimension ||
        height > QMPixelBuffer::maximumDimension || !QMPixelFormatDescribe(pixelFormat)) {
        return std::nullopt;
    }
    return QMBurnInPixelBufferPool(width, height, pixelFormat);
}

QMPixelBufferRef QMBurnInPixelBufferPool::makeBuffer() {
    // A buffer only the pool still holds has been let go by its last user and can be reused.
    for (const QMPixelBufferRef& buffer : buffers_) {
        if (buffer.use_count() == 1) {
            buffer->removeAllAttachments();
            return buffer;
        }
    }
    QMPixelBufferRef buffer = QMPixelBuffer::create(width_, height_, pixelFormat_);
    if (buffer && buffers_.size() < maximumRetainedBuffers) {
        buffers_.push_back(buffer);
    }
    return buffer;
}

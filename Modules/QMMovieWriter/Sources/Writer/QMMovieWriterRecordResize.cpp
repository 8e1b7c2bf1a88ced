// The writer's record resize: the transfer session and record-raster pool of a take, and the
// scaling of each frame into the record raster.

#include <QMCodec/Transfer/QMPixelTransferSession.h>
#include <QMColorProcessing/BurnIn/QMBurnInPixelBufferPool.h>
#include <QMColorProcessing/V210/QMV210MetalWidening.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Resize/QMWriterRecordResizeTransfer.h>
#include <QMMovieWriter/Writer/QMMovieWriter.h>
#include <cstdio>

bool QMMovieWriter::prepareRecordResizeResourcesLocked(std::uint32_t inputPixelFormat) {
    if (!state_.recordResizeActive) {
        return true;
    }
    if (state_.encodeWidth <= 0 || state_.encodeHeight <= 0) {
        return false;
    }
    resizeTransferSession_.reset();
    resizePool_.reset();
    auto session = std::make_unique<QMPixelTransferSession>();
    const std::uint32_t poolFormat = state_.recordResizeWide ? kQMPixelFormatV216 : inputPixelFormat;
    std::optional<QMBurnInPixelBufferPool> pool =
        QMBurnInPixelBufferPool::make(state_.encodeWidth, state_.encodeHeight, poolFormat);
    if (!pool || !pool->makeBuffer()) {
        return false;
    }
    if (state_.recordResizeWide && !v210Widening_) {
        v210Widening_ = std::make_unique<QMV210MetalWidening>();
    }
    resizeTransferSession_ = std::move(session);
    resizePool_ = std::make_unique<QMBurnInPixelBufferPool>(std::move(*pool));
    return true;
}

QMPixelBufferRef QMMovieWriter::applyRecordResizeLocked(const QMPixelBufferRef& frame) {
    if (!state_.recordResizeActive) {
        ++state_.resizeFailures;
        return nullptr;
    }
    if ((!resizeTransferSession_ || !resizePool_) && frame) {
        prepareRecordResizeResourcesLocked(frame->pixelFormat());
    }
    QMPixelBufferRef resized = recordResizeTransfer_->copy(frame, resizeTransferSession_.get(),
                                                           resizePool_.get(), v210Widening_.get(), false);
    state_.recordResizeSelectedPath = static_cast<std::int32_t>(recordResizeTransfer_->selectedPath());
    if (resized) {
        state_.resizeFailures = 0;
        return resized;
    }
    ++state_.resizeFailures;
    std::fprintf(stderr,
                 "[QMMovieWriter] disposition=resize status=%d streak=%d; no validated resize route\n",
                 recordResizeTransfer_->lastStatus(), static_cast<int>(state_.resizeFailures));
    return nullptr;
}

void QMMovieWriter::releaseResizeResourcesLocked() {
    resizeTransferSession_.reset();
    resizePool_.reset();
    recordResizeTransfer_->reset();
}

#include <QMColorProcessing/LUT/Baker/QMLUTBakerRecords.h>
#include <QMDeviceDeckLink/Input/QMSignalPixelBufferAttachments.h>
#include <QMMedia/QMPixelFormat.h>
#include <QMMovieWriter/Effects/QMObjectMatteRecordingBuffers.h>
#include <QMMovieWriter/PackedMatte/QMPackedMatte.h>
#include <QMObjectMatte/QMObjectMatteAdmission.h>
#include <QMObjectMatte/QMObjectMatteProcessor.h>
#include <RulesCore/qm_core_signal.h>
#include <string_view>

namespace {

bool describesFullRange(const QMSignalDescription& description) {
    return description.range == QMSignalRange::full;
}

bool hasKnownAxis(const QMSignalDescription& description) {
    return description.transfer != QMSignalTransfer::unspecified ||
           description.colorimetry != QMSignalColorimetry::unspecified ||
           description.range != QMSignalRange::unspecified;
}

// What the frame's own attachments say about its colour, read back as a receipt.
QMFrameSignalReceipt receiptOfFrame(const QMPixelBuffer& frame) {
    return QMAugmentSignalReceiptFromCoreVideoBuffer(
        QMReadExactSignalReceiptAttachment(&frame).value_or(QMFrameSignalReceipt{}), &frame);
}

QMFrameSignalReceipt processedRec709Receipt(const QMFrameSignalReceipt& receipt) {
    const QMCoreSignalReceipt core = QMFrameSignalReceiptToCore(receipt);
    return QMFrameSignalReceiptFromCore(qm_core_signal_receipt_for_processed_rec709_pixels(&core));
}

} // namespace

bool QMObjectMatteRecordingBuffers::supportsInput(std::uint32_t pixelFormat) {
    return pixelFormat == kQMPixelFormatBGRA || isPacked(pixelFormat);
}

bool QMObjectMatteRecordingBuffers::isPacked(std::uint32_t pixelFormat) {
    return pixelFormat == kQMPixelFormatV210 || pixelFormat == kQMPixelFormat2vuy;
}

std::optional<QMBurnInPixelBufferPool> QMObjectMatteRecordingBuffers::createPool(std::int64_t width,
                                                                                 std::int64_t height,
                                                                                 std::uint32_t pixelFormat) {
    if (width < 1 || height < 1 || width > QMPixelBuffer::maximumDimension ||
        height > QMPixelBuffer::maximumDimension) {
        return std::nullopt;
    }
    std::optional<QMBurnInPixelBufferPool> pool = QMBurnInPixelBufferPool::make(
        static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), pixelFormat);
    if (!pool || !pool->makeBuffer()) {
        return std::nullopt;
    }
    return pool;
}

bool QMObjectMatteRecordingBuffers::configure(std::int64_t width, std::int64_t height,
                                              std::uint32_t pixelFormat) {
    if (isConfigured() || width < 1 || height < 1 || !supportsInput(pixelFormat) ||
        (isPacked(pixelFormat) && width % 2 != 0)) {
        return false;
    }
    if (isPacked(pixelFormat)) {
        std::optional<QMBurnInPixelBufferPool> bgra = createPool(width, height, kQMPixelFormatBGRA);
        std::optional<QMBurnInPixelBufferPool> packed = createPool(width, height, pixelFormat);
        if (!bgra || !packed) {
            return false;
        }
        bgraPool_ = std::move(bgra);
        packedPool_ = std::move(packed);
    }
    width_ = width;
    height_ = height;
    pixelFormat_ = pixelFormat;
    return true;
}

bool QMObjectMatteRecordingBuffers::signalPermitsPackedBake(const QMFrameSignalReceipt& receipt) {
    if (QMFrameSignalReceiptIsObservedInvalid(receipt) || describesFullRange(receipt.observed) ||
        describesFullRange(receipt.presented)) {
        return false;
    }
    if (receipt.valid) {
        return QMSignalReceiptPermitsRec709Processing(receipt);
    }
    return !receipt.declared && receipt.observedProvenance == QMSignalProvenance::none &&
           receipt.presentedProvenance == QMSignalProvenance::none && !hasKnownAxis(receipt.observed) &&
           !hasKnownAxis(receipt.presented);
}

bool QMObjectMatteRecordingBuffers::hasFrameColorAuthority(const QMPixelBuffer& frame) {
    if (frame.attachment(QMFrameSignalReceiptAttachmentKey())) {
        return true;
    }
    for (std::string_view key : QMSignalColorAuthorityAttachmentKeys()) {
        if (frame.attachment(key)) {
            return true;
        }
    }
    return false;
}

QMPixelBufferRef QMObjectMatteRecordingBuffers::process(QMObjectMatteProcessor& processor,
                                                        const QMPixelBufferRef& frame,
                                                        const QMPixelBufferRef& plate,
                                                        const QMFrameSignalReceipt& receipt) {
    if (!frame || !isConfigured() || frame->pixelFormat() != pixelFormat_ || frame->width() != width_ ||
        frame->height() != height_) {
        return nullptr;
    }
    if (!isPacked(pixelFormat_)) {
        return processor.process(frame, plate);
    }
    if (!bgraPool_ || !packedPool_ || !signalPermitsPackedBake(receipt)) {
        return nullptr;
    }
    const bool frameHasAuthority = hasFrameColorAuthority(*frame);
    QMFrameSignalReceipt effective = receipt;
    if (frameHasAuthority) {
        if (!QMProgramOutPixelBufferPermitsRec709Processing(frame)) {
            return nullptr;
        }
        effective = receiptOfFrame(*frame);
    }
    if (!QMSignalReceiptPermitsRec709Processing(effective)) {
        return nullptr;
    }
    const QMProcessingColorContract contract = QMProcessingColorContract::rec709Narrow();

    QMPixelBufferRef working = bgraPool_->makeBuffer();
    if (!working) {
        return nullptr;
    }
    working->removeAllAttachments();
    if (!QMPackedMatte::unpackPackedToBGRA(*frame, *working, contract)) {
        return nullptr;
    }
    frame->propagateAttachments(*working);
    // The working copy holds processed Rec. 709 pixels, full range as BGRA is.
    QMFrameSignalReceipt workingReceipt = processedRec709Receipt(effective);
    workingReceipt.presented.range = QMSignalRange::full;
    QMApplySignalReceiptToCoreVideoBuffer(working.get(), workingReceipt,
                                          QMSignalCoreVideoApplicationPolicy::authoritative);

    QMPixelBufferRef composited = processor.process(working, plate);
    working.reset();
    if (!composited) {
        return nullptr;
    }
    QMPixelBufferRef output = packedPool_->makeBuffer();
    if (!output) {
        return nullptr;
    }
    output->removeAllAttachments();
    if (!QMPackedMatte::repackBGRAToPacked(*composited, *output, contract)) {
        return nullptr;
    }
    frame->propagateAttachments(*output);
    if (!frameHasAuthority) {
        QMApplySignalReceiptToCoreVideoBuffer(output.get(), effective,
                                              QMSignalCoreVideoApplicationPolicy::authoritative);
    }
    return output;
}

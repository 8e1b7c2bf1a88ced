#pragma once
// Buffers with colour evidence for the frame signal contract tests.

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <string>
#include <vector>

struct QMTestAttachment {
    std::string key;
    QMAttachmentValue value;
    QMAttachmentMode mode = QMAttachmentMode::shouldPropagate;
};

inline QMPixelBufferRef QMTestBuffer(std::uint32_t format, const std::vector<QMTestAttachment>& attachments) {
    QMPixelBufferRef buffer = QMPixelBuffer::create(64, 32, format);
    for (const QMTestAttachment& attachment : attachments) {
        buffer->setAttachment(attachment.key, attachment.value, attachment.mode);
    }
    return buffer;
}

inline QMTestAttachment QMTestReceipt(std::string text) {
    return {std::string(QMCoreVideoFrameSignalContract::exactReceiptAttachmentKey()), std::move(text)};
}
inline QMTestAttachment QMTestPrimaries(std::string_view value) {
    return {std::string(kQMImageBufferColorPrimariesKey), std::string(value)};
}
inline QMTestAttachment QMTestTransfer(std::string_view value) {
    return {std::string(kQMImageBufferTransferFunctionKey), std::string(value)};
}
inline QMTestAttachment QMTestMatrix(std::string_view value) {
    return {std::string(kQMImageBufferYCbCrMatrixKey), std::string(value)};
}
inline QMTestAttachment QMTestColorSpace(std::string_view name) {
    return {std::string(kQMImageBufferColorSpaceKey), *QMColorSpace::withName(name)};
}
// The three Rec.709 tags.
inline std::vector<QMTestAttachment> QMTestRec709Tags() {
    return {QMTestPrimaries(kQMImageBufferColorPrimaries_ITU_R_709_2),
            QMTestTransfer(kQMImageBufferTransferFunction_ITU_R_709_2),
            QMTestMatrix(kQMImageBufferYCbCrMatrix_ITU_R_709_2)};
}
inline std::vector<QMTestAttachment> QMTestJoin(std::vector<QMTestAttachment> first,
                                                const std::vector<QMTestAttachment>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

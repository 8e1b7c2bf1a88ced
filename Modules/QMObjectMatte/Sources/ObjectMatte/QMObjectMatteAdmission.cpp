#include "QMMatteSignalReceipt.h"

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMObjectMatte/QMObjectMatteAdmission.h>
#include <array>

namespace {

bool isYCbCr(std::uint32_t format) {
    return format == kQMPixelFormat2vuy || format == kQMPixelFormatV210;
}

struct ReceiptText {
    std::string_view text;
    bool bgraOnly = false;
};

// The receipt strings that state Rec.709 SDR pixels: narrow or unspecified range for every format,
// full range only for BGRA.
constexpr std::array<ReceiptText, 6> acceptedReceipts{{
    {"v1:1:1:0:1", false},
    {"v1:1:1:1:1", false},
    {"v1:1:1:0:2", false},
    {"v1:1:1:1:2", false},
    {"v1:1:1:2:1", true},
    {"v1:1:1:2:2", true},
}};

// The receipt stated by an accepted attachment text, or none for any other text.
std::optional<QMMatteSignalReceipt> receiptFromAttachment(std::string_view text, bool bgra) {
    for (const auto& accepted : acceptedReceipts) {
        if (accepted.text != text || (accepted.bgraOnly && !bgra)) {
            continue;
        }
        // "v1:C:T:R:D": the range is the third number, the disposition the fourth.
        const std::uint32_t range = static_cast<std::uint32_t>(text[7] - '0');
        const bool processed = text[9] == '2';
        QMCoreSignalDescription description = qm_core_signal_rec709_sdr_description();
        description.range = range;
        QMMatteSignalReceipt receipt =
            QMPreservedSignalReceipt(description, QM_CORE_SIGNAL_PROVENANCE_BUFFER_TAGS, true);
        if (processed) {
            receipt.core.pixelDisposition = QM_CORE_SIGNAL_DISPOSITION_PROCESSED_REC709;
            receipt.fourthCode = QM_CORE_SIGNAL_DISPOSITION_PROCESSED_REC709;
        }
        return receipt;
    }
    return std::nullopt;
}

bool colorSpaceIsRec709(const QMPixelBuffer& buffer) {
    const auto attachment = buffer.attachment(kQMImageBufferColorSpaceKey);
    if (!attachment) {
        return false;
    }
    const auto* space = std::get_if<QMColorSpace>(&attachment->value);
    return space != nullptr && space->name() && *space->name() == kQMColorSpaceITUR_709;
}

} // namespace

bool QMProgramOutPixelBufferPermitsRec709Processing(const QMPixelBuffer* buffer) {
    if (buffer == nullptr) {
        return false;
    }
    const std::uint32_t format = buffer->pixelFormat();
    const bool bgra = format == kQMPixelFormatBGRA;
    if (!bgra && !isYCbCr(format)) {
        return false;
    }
    if (QMHasInterpretiveColorAuthority(*buffer)) {
        return false;
    }

    QMMatteSignalReceipt receipt;
    const auto receiptAttachment = buffer->attachment(QMMatteSignalReceiptAttachmentKey());
    const bool receiptFromBuffer = receiptAttachment.has_value();
    if (receiptFromBuffer) {
        const auto* text = QMAttachmentString(receiptAttachment->value);
        if (text == nullptr) {
            return false;
        }
        const auto stated = receiptFromAttachment(*text, bgra);
        if (!stated) {
            return false;
        }
        receipt = *stated;
    } else {
        const bool tagsAre709 =
            QMMatteAttachmentEqualsText(buffer->attachment(kQMImageBufferColorPrimariesKey),
                                     kQMImageBufferColorPrimaries_ITU_R_709_2) &&
            QMMatteAttachmentEqualsText(buffer->attachment(kQMImageBufferTransferFunctionKey),
                                     kQMImageBufferTransferFunction_ITU_R_709_2) &&
            QMMatteAttachmentEqualsText(buffer->attachment(kQMImageBufferYCbCrMatrixKey),
                                     kQMImageBufferYCbCrMatrix_ITU_R_709_2);
        if (!tagsAre709 && !colorSpaceIsRec709(*buffer)) {
            return false;
        }
    }

    receipt = QMAugmentSignalReceiptFromCoreVideoBuffer(receipt, *buffer);
    if (receipt.declared == 0 || receipt.valid == 0 ||
        receipt.observedColorimetry != QM_CORE_SIGNAL_COLORIMETRY_REC709 ||
        receipt.observedTransfer != QM_CORE_SIGNAL_TRANSFER_SDR) {
        return false;
    }
    if (bgra) {
        return true;
    }
    if (receipt.observedRange == QM_CORE_SIGNAL_RANGE_FULL) {
        return false;
    }
    if (receiptFromBuffer) {
        return true;
    }
    return QMMatteAttachmentEqualsText(buffer->attachment(kQMImageBufferYCbCrMatrixKey),
                                    kQMImageBufferYCbCrMatrix_ITU_R_709_2);
}

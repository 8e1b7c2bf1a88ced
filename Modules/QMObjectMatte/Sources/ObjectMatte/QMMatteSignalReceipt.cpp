#include "QMMatteSignalReceipt.h"

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>
#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>
#include <array>
#include <span>
#include <utility>

namespace {

std::uint64_t packedDescription(std::uint32_t transfer, std::uint32_t colorimetry) {
    return (static_cast<std::uint64_t>(colorimetry) << 32) | transfer;
}

std::optional<std::string> textAttachment(const QMPixelBuffer& buffer, std::string_view key) {
    const auto attachment = buffer.attachment(key);
    if (!attachment) {
        return std::nullopt;
    }
    if (const auto* text = QMAttachmentString(attachment->value)) {
        return *text;
    }
    // Present but not text: an unreadable tag.
    return std::string();
}

struct NamedCode {
    std::string_view name;
    std::int32_t code;
};

// The code of a name in the table; -1 for a name it does not hold.
std::int32_t codeOf(std::span<const NamedCode> table, std::string_view name) {
    for (const auto& entry : table) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    return -1;
}

// One axis's code from the tags: the text tag when present, else the colour space's name; 0 when
// neither names the axis, -1 for a name without code (or a colour space without a name).
std::int32_t codeFromTags(const QMPixelBuffer& buffer, std::string_view textKey,
                          std::span<const NamedCode> textCodes, std::span<const NamedCode> colorSpaceCodes) {
    if (const auto text = textAttachment(buffer, textKey)) {
        return codeOf(textCodes, *text);
    }
    const auto colorSpace = buffer.attachment(kQMImageBufferColorSpaceKey);
    if (!colorSpace) {
        return 0;
    }
    const auto* space = std::get_if<QMColorSpace>(&colorSpace->value);
    if (space == nullptr || !space->name()) {
        return -1;
    }
    return codeOf(colorSpaceCodes, *space->name());
}

std::int32_t colorimetryFromTags(const QMPixelBuffer& buffer) {
    constexpr std::array<NamedCode, 4> primaries{{
        {kQMImageBufferColorPrimaries_ITU_R_709_2, QM_CORE_SIGNAL_COLORIMETRY_REC709},
        {kQMImageBufferColorPrimaries_ITU_R_2020, QM_CORE_SIGNAL_COLORIMETRY_REC2020},
        {kQMImageBufferColorPrimaries_SMPTE_C, QM_CORE_SIGNAL_COLORIMETRY_REC601_525},
        {kQMImageBufferColorPrimaries_EBU_3213, QM_CORE_SIGNAL_COLORIMETRY_REC601_625},
    }};
    constexpr std::array<NamedCode, 5> colorSpaces{{
        {kQMColorSpaceITUR_709, QM_CORE_SIGNAL_COLORIMETRY_REC709},
        {kQMColorSpaceCoreMedia709, QM_CORE_SIGNAL_COLORIMETRY_REC709},
        {kQMColorSpaceITUR_2020, QM_CORE_SIGNAL_COLORIMETRY_REC2020},
        {kQMColorSpaceITUR_2100_PQ, QM_CORE_SIGNAL_COLORIMETRY_REC2020},
        {kQMColorSpaceITUR_2100_HLG, QM_CORE_SIGNAL_COLORIMETRY_REC2020},
    }};
    return codeFromTags(buffer, kQMImageBufferColorPrimariesKey, primaries, colorSpaces);
}

std::int32_t transferFromTags(const QMPixelBuffer& buffer) {
    constexpr std::array<NamedCode, 4> transfers{{
        {kQMImageBufferTransferFunction_ITU_R_709_2, QM_CORE_SIGNAL_TRANSFER_SDR},
        {kQMImageBufferTransferFunction_ITU_R_2020, QM_CORE_SIGNAL_TRANSFER_SDR},
        {kQMImageBufferTransferFunction_ITU_R_2100_HLG, QM_CORE_SIGNAL_TRANSFER_HLG},
        {kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ, QM_CORE_SIGNAL_TRANSFER_PQ},
    }};
    constexpr std::array<NamedCode, 7> colorSpaces{{
        {kQMColorSpaceITUR_709, QM_CORE_SIGNAL_TRANSFER_SDR},
        {kQMColorSpaceCoreMedia709, QM_CORE_SIGNAL_TRANSFER_SDR},
        {kQMColorSpaceITUR_2020, QM_CORE_SIGNAL_TRANSFER_SDR},
        {kQMColorSpaceITUR_2100_HLG, QM_CORE_SIGNAL_TRANSFER_HLG},
        {kQMColorSpaceITUR_709_HLG, QM_CORE_SIGNAL_TRANSFER_HLG},
        {kQMColorSpaceITUR_2100_PQ, QM_CORE_SIGNAL_TRANSFER_PQ},
        {kQMColorSpaceITUR_709_PQ, QM_CORE_SIGNAL_TRANSFER_PQ},
    }};
    return codeFromTags(buffer, kQMImageBufferTransferFunctionKey, transfers, colorSpaces);
}

QMMatteSignalReceipt withoutAuthority(QMMatteSignalReceipt receipt) {
    receipt.declared = 0;
    receipt.valid = 0;
    receipt.core.valid = 0;
    return receipt;
}

} // namespace

QMMatteSignalReceipt QMMatteSignalReceipt::fromCore(const QMCoreSignalReceipt& core) {
    QMMatteSignalReceipt receipt;
    receipt.core = core;
    receipt.observedColorimetry = static_cast<std::int32_t>(core.sourceColorimetry);
    receipt.observedTransfer = static_cast<std::int32_t>(core.sourceTransfer);
    receipt.observedRange = static_cast<std::int32_t>(core.sourceRange);
    receipt.fourthCode = static_cast<std::uint8_t>(core.pixelDisposition);
    receipt.declared = qm_core_signal_has_declared_color_authority(&core) ? 1 : 0;
    receipt.valid = core.valid != 0 ? 1 : 0;
    return receipt;
}

std::string_view QMMatteSignalReceiptAttachmentKey() {
    return QMCoreVideoFrameSignalContract::exactReceiptAttachmentKey();
}

QMMatteSignalReceipt QMPreservedSignalReceipt(const QMCoreSignalDescription& description,
                                              std::uint32_t provenance, bool frameExact) {
    return QMMatteSignalReceipt::fromCore(
        qm_core_signal_preserved_receipt(packedDescription(description.transfer, description.colorimetry),
                                         description.range, provenance, frameExact ? 1 : 0));
}

QMMatteSignalReceipt QMAugmentSignalReceiptFromCoreVideoBuffer(const QMMatteSignalReceipt& receipt,
                                                               const QMPixelBuffer& buffer) {
    if (QMHasInterpretiveColorAuthority(buffer)) {
        return withoutAuthority(receipt);
    }
    const std::int32_t colorimetry = colorimetryFromTags(buffer);
    const std::int32_t transfer = transferFromTags(buffer);
    if (receipt.valid != 0) {
        const bool contradicted = (colorimetry != 0 && colorimetry != receipt.observedColorimetry) ||
                                  (transfer != 0 && transfer != receipt.observedTransfer);
        return contradicted ? withoutAuthority(receipt) : receipt;
    }
    if (colorimetry <= 0 || transfer <= 0) {
        return withoutAuthority(receipt);
    }
    return QMPreservedSignalReceipt(QMCoreSignalDescription{static_cast<std::uint32_t>(transfer),
                                                            static_cast<std::uint32_t>(colorimetry),
                                                            QM_CORE_SIGNAL_RANGE_UNSPECIFIED},
                                    QM_CORE_SIGNAL_PROVENANCE_BUFFER_TAGS, true);
}

QMMatteSignalReceipt QMSignalReceiptForProcessedRec709Pixels(const QMMatteSignalReceipt& receipt) {
    return QMMatteSignalReceipt::fromCore(qm_core_signal_receipt_for_processed_rec709_pixels(&receipt.core));
}

void QMApplySignalReceiptToCoreVideoBuffer(QMPixelBuffer& buffer, const QMMatteSignalReceipt& receipt,
                                           std::uint32_t /*policy*/) {
    constexpr QMAttachmentMode propagate = QMAttachmentMode::shouldPropagate;
    if (receipt.valid == 0) {
        const std::uint32_t reason = receipt.core.observedInvalid == QM_CORE_SIGNAL_INVALID_CONFLICT ? 2 : 1;
        buffer.setAttachment(QMMatteSignalReceiptAttachmentKey(), "invalid-v1:" + std::to_string(reason),
                             propagate);
        return;
    }
    buffer.setAttachment(QMMatteSignalReceiptAttachmentKey(),
                         "v1:" + std::to_string(receipt.observedColorimetry) + ":" +
                             std::to_string(receipt.observedTransfer) + ":" +
                             std::to_string(receipt.observedRange) + ":" +
                             std::to_string(static_cast<int>(receipt.fourthCode)),
                         propagate);

    // The tags follow the effective description: the pixels are what they are now.
    const std::uint32_t colorimetry = receipt.core.effectiveColorimetry;
    const std::uint32_t transfer = receipt.core.effectiveTransfer;
    if (colorimetry == QM_CORE_SIGNAL_COLORIMETRY_REC709) {
        buffer.setAttachment(kQMImageBufferColorPrimariesKey,
                             std::string(kQMImageBufferColorPrimaries_ITU_R_709_2), propagate);
        buffer.setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2),
                             propagate);
    } else if (colorimetry == QM_CORE_SIGNAL_COLORIMETRY_REC2020) {
        buffer.setAttachment(kQMImageBufferColorPrimariesKey,
                             std::string(kQMImageBufferColorPrimaries_ITU_R_2020), propagate);
        buffer.setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_2020),
                             propagate);
    }
    if (transfer == QM_CORE_SIGNAL_TRANSFER_SDR) {
        buffer.setAttachment(kQMImageBufferTransferFunctionKey,
                             std::string(kQMImageBufferTransferFunction_ITU_R_709_2), propagate);
    } else if (transfer == QM_CORE_SIGNAL_TRANSFER_HLG) {
        buffer.setAttachment(kQMImageBufferTransferFunctionKey,
                             std::string(kQMImageBufferTransferFunction_ITU_R_2100_HLG), propagate);
    } else if (transfer == QM_CORE_SIGNAL_TRANSFER_PQ) {
        buffer.setAttachment(kQMImageBufferTransferFunctionKey,
                             std::string(kQMImageBufferTransferFunction_SMPTE_ST_2084_PQ), propagate);
    }
    if (colorimetry == QM_CORE_SIGNAL_COLORIMETRY_REC709 && transfer == QM_CORE_SIGNAL_TRANSFER_SDR) {
        if (const auto rec709 = QMColorSpace::withName(kQMColorSpaceITUR_709)) {
            buffer.setAttachment(kQMImageBufferColorSpaceKey, *rec709, propagate);
        }
    }
}

bool QMMatteAttachmentEqualsText(const std::optional<QMAttachment>& value, std::string_view expected) {
    if (!value) {
        return false;
    }
    const auto* text = QMAttachmentString(value->value);
    return text != nullptr && *text == expected;
}

bool QMHasInterpretiveColorAuthority(const QMPixelBuffer& buffer) {
    constexpr std::array keys{kQMImageBufferICCProfileKey, kQMImageBufferGammaLevelKey,
                              kQMImageBufferMasteringDisplayColorVolumeKey,
                              kQMImageBufferContentLightLevelInfoKey, kQMImageBufferLogTransferFunctionKey};
    for (const auto key : keys) {
        if (buffer.attachment(key)) {
            return true;
        }
    }
    return false;
}

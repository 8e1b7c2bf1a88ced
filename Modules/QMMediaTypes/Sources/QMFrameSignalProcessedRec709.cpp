#include "QMFrameSignalEvidence.h"

#include <QMMedia/QMColorSpace.h>
#include <QMMedia/QMImageBufferKeys.h>

namespace qm_frame_signal_detail {

namespace {

// Stamped by the system's own Rec.709 processing: SDR, Rec.709, full range, processed Rec.709.
constexpr std::string_view kProcessedRec709Receipt = "v1:1:1:2:2";

bool textEquals(const QMPixelBuffer& buffer, std::string_view key, std::string_view expected) {
    const TextAttachment read = readTextAttachment(buffer, key);
    return read.value() == expected;
}

} // namespace

bool hasCompleteCanonicalRec709SDRAuthority(const QMPixelBuffer& buffer,
                                            const QMFrameSignalPlatform& platform) {
    if (!textEquals(buffer, kQMImageBufferColorPrimariesKey, kQMImageBufferColorPrimaries_ITU_R_709_2) ||
        !textEquals(buffer, kQMImageBufferTransferFunctionKey, kQMImageBufferTransferFunction_ITU_R_709_2) ||
        !textEquals(buffer, kQMImageBufferYCbCrMatrixKey, kQMImageBufferYCbCrMatrix_ITU_R_709_2)) {
        return false;
    }
    // Only the ITU-R 709 name itself counts here, never the CoreMedia 709 alias.
    const ColorSpaceAttachment colorSpace = readColorSpaceAttachment(buffer);
    if (colorSpace.state != ColorSpaceAttachment::State::named || colorSpace.name != kQMColorSpaceITUR_709) {
        return false;
    }
    return !unsupportedAlternateColorAuthority(buffer, platform).has_value();
}

std::optional<Contract> resolveProcessedRec709SDRFullRangeBGRA(const QMPixelBuffer& buffer,
                                                               const QMFrameSignalPlatform& platform) {
    if (buffer.pixelFormat() != kQMPixelFormatBGRA) {
        return std::nullopt;
    }
    const std::optional<Contract> contract = resolveBuffer(buffer, platform);
    if (!contract || contract->colorSpace() != VideoColorSpace::rec709 ||
        contract->range() != QMFrameSignalQuantizationRange::full ||
        contract->disposition() != QMFrameSignalPixelDisposition::processedRec709) {
        return std::nullopt;
    }
    if (!hasCompleteCanonicalRec709SDRAuthority(buffer, platform)) {
        return std::nullopt;
    }
    return contract;
}

bool applyProcessedRec709SDRFullRange(QMPixelBuffer& buffer, const QMFrameSignalPlatform& platform) {
    const std::optional<QMColorSpace> rec709 = QMColorSpace::withName(kQMColorSpaceITUR_709);
    if (!rec709) {
        return false;
    }
    buffer.removeAttachment(Contract::exactReceiptAttachmentKey());
    buffer.removeAttachment(kQMImageBufferICCProfileKey);
    buffer.removeAttachment(kQMImageBufferGammaLevelKey);
    buffer.removeAttachment(kQMImageBufferMasteringDisplayColorVolumeKey);
    buffer.removeAttachment(kQMImageBufferContentLightLevelInfoKey);
    if (platform.hasLogTransferFunctionAttachment) {
        buffer.removeAttachment(kQMImageBufferLogTransferFunctionKey);
    }
    constexpr QMAttachmentMode propagate = QMAttachmentMode::shouldPropagate;
    buffer.setAttachment(kQMImageBufferColorPrimariesKey,
                         std::string(kQMImageBufferColorPrimaries_ITU_R_709_2), propagate);
    buffer.setAttachment(kQMImageBufferTransferFunctionKey,
                         std::string(kQMImageBufferTransferFunction_ITU_R_709_2), propagate);
    buffer.setAttachment(kQMImageBufferYCbCrMatrixKey, std::string(kQMImageBufferYCbCrMatrix_ITU_R_709_2),
                         propagate);
    buffer.setAttachment(kQMImageBufferColorSpaceKey, *rec709, propagate);
    buffer.setAttachment(Contract::exactReceiptAttachmentKey(), std::string(kProcessedRec709Receipt),
                         propagate);

    if (!hasCompleteCanonicalRec709SDRAuthority(buffer, platform)) {
        return false;
    }
    const std::optional<Contract> contract = resolveBuffer(buffer, platform);
    return contract && contract->colorSpace() == VideoColorSpace::rec709;
}

} // namespace qm_frame_signal_detail

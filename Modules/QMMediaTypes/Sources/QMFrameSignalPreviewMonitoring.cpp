#include "QMFrameSignalEvidence.h"

#include <QMMedia/QMImageBufferKeys.h>
#include <QMMediaTypes/QMRuntimeDeviceID.h>
#include <limits>

namespace qm_frame_signal_detail {

namespace {

struct RegisterBasis {
    QMFrameSignalRegisterEstimateBasis basis;
    std::uint32_t coreCode;
};

std::optional<RegisterBasis> registerBasis(std::string_view tag) {
    if (tag == "observed-sdr-v1") {
        return RegisterBasis{QMFrameSignalRegisterEstimateBasis::declaredRegister,
                             QM_CORE_SIGNAL_MONITORING_BASIS_DECLARED_REGISTER};
    }
    if (tag == "assumed-sdr-v1") {
        return RegisterBasis{QMFrameSignalRegisterEstimateBasis::assumedStandard,
                             QM_CORE_SIGNAL_MONITORING_BASIS_ASSUMED_STANDARD};
    }
    return std::nullopt;
}

// The buffer carries none of the frame's own colour evidence, so a register estimate may stand in.
bool carriesNoFrameColorEvidence(const QMPixelBuffer& buffer, const QMFrameSignalPlatform& platform) {
    for (std::string_view key :
         {Contract::exactReceiptAttachmentKey(), kQMImageBufferColorPrimariesKey,
          kQMImageBufferTransferFunctionKey, kQMImageBufferYCbCrMatrixKey, kQMImageBufferColorSpaceKey}) {
        if (buffer.attachment(key)) {
            return false;
        }
    }
    return !hasUnsupportedInterpretiveColorAuthority(buffer, platform);
}

std::optional<Contract::PreviewMonitoringResolution> registerEstimate(const QMPixelBuffer& buffer,
                                                                      std::int64_t expectedAJADeviceID,
                                                                      const QMFrameSignalPlatform& platform) {
    if (buffer.pixelFormat() != kQMPixelFormat2vuy && buffer.pixelFormat() != kQMPixelFormatV210) {
        return std::nullopt;
    }
    if (expectedAJADeviceID <= 0 || !QMRuntimeDeviceIDIsAJA(expectedAJADeviceID)) {
        return std::nullopt;
    }
    if (!carriesNoFrameColorEvidence(buffer, platform)) {
        return std::nullopt;
    }
    // Both attachments describe this one buffer only, so they must not have been propagated.
    const std::optional<QMAttachment> monitor =
        buffer.attachment(Contract::ajaRegisterMonitorAttachmentKey());
    if (!monitor || monitor->mode != QMAttachmentMode::shouldNotPropagate) {
        return std::nullopt;
    }
    const std::string* monitorText = QMAttachmentString(monitor->value);
    if (!monitorText) {
        return std::nullopt;
    }
    const std::optional<QMAttachment> generation =
        buffer.attachment(Contract::ajaCaptureGenerationAttachmentKey);
    if (!generation || generation->mode != QMAttachmentMode::shouldNotPropagate ||
        !QMAttachmentIsNumber(generation->value) ||
        !(QMAttachmentNumber(generation->value).value_or(0) > 0)) {
        return std::nullopt;
    }

    const std::vector<std::string_view> pieces = splitPieces(*monitorText);
    const std::optional<RegisterBasis> basis = registerBasis(pieces.front());
    if (!basis || pieces.size() != 5) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> deviceID = parseSignedDecimal(pieces[1]);
    const std::optional<std::int64_t> captureGeneration = parseSignedDecimal(pieces[2]);
    const std::optional<std::int64_t> colorimetry = parseSignedDecimal(pieces[3]);
    const std::optional<std::int64_t> narrow = parseSignedDecimal(pieces[4]);
    if (!deviceID || *deviceID != expectedAJADeviceID) {
        return std::nullopt;
    }
    if (!captureGeneration || QMAttachmentInteger(generation->value) != *captureGeneration) {
        return std::nullopt;
    }
    // A colorimetry code outside 32 bits would be cut short on its way to the rules core.
    if (!colorimetry || *colorimetry < 0 || *colorimetry > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    if (!narrow || (*narrow != 0 && *narrow != 1)) {
        return std::nullopt;
    }
    const QMCoreCVSignalContract core = qm_core_cv_resolve_register_monitor(
        basis->coreCode, 1, static_cast<std::uint32_t>(*colorimetry), static_cast<std::uint32_t>(*narrow), 1);
    const std::optional<Contract> contract = Contract::fromCore(core);
    if (!contract) {
        return std::nullopt;
    }
    return Contract::PreviewMonitoringResolution{
        *contract, QMFrameSignalPreviewMonitoringAuthority::unconfirmedAJARegister, basis->basis};
}

} // namespace

std::optional<Contract::PreviewMonitoringResolution>
resolveForPreviewMonitoring(const QMPixelBuffer& buffer, std::int64_t expectedAJADeviceID,
                            const QMFrameSignalPlatform& platform) {
    if (const std::optional<Contract> contract = resolveBuffer(buffer, platform)) {
        return Contract::PreviewMonitoringResolution{
            *contract, QMFrameSignalPreviewMonitoringAuthority::frameColorContract, std::nullopt};
    }
    return registerEstimate(buffer, expectedAJADeviceID, platform);
}

} // namespace qm_frame_signal_detail

#include "QMFrameSignalEvidence.h"

#include <QMMediaTypes/QMCoreVideoFrameSignalContract.h>

namespace {

constexpr std::string_view kExactReceiptAttachmentKey = QM_APPLICATION_IDENTIFIER ".frame-signal-receipt.v1";
constexpr std::string_view kAJARegisterMonitorAttachmentKey =
    QM_APPLICATION_IDENTIFIER ".aja-register-monitor.v1";

} // namespace

std::string_view QMCoreVideoFrameSignalContract::exactReceiptAttachmentKey() {
    return kExactReceiptAttachmentKey;
}

std::string_view QMCoreVideoFrameSignalContract::ajaRegisterMonitorAttachmentKey() {
    return kAJARegisterMonitorAttachmentKey;
}

QMCoreVideoFrameSignalContract::QMCoreVideoFrameSignalContract(
    VideoColorSpace colorSpace, std::optional<Matrix> matrix, QuantizationRange range,
    std::optional<RGBPrimaries> rgbPrimaries, RGBTransfer rgbTransfer, PixelDisposition disposition)
    : colorSpace_(colorSpace), matrix_(matrix), range_(range), rgbPrimaries_(rgbPrimaries),
      rgbTransfer_(rgbTransfer), disposition_(disposition) {}

QMCoreCVSignalContract QMCoreVideoFrameSignalContract::coreValue() const {
    QMCoreCVSignalContract core{};
    core.resolved = 1;
    core.colorSpace = static_cast<std::uint32_t>(colorSpace_.value());
    core.matrix = matrix_ ? QMFrameSignalRawValue(*matrix_) : QM_CORE_CV_MATRIX_NONE;
    core.range = QMFrameSignalRawValue(range_);
    core.primaries = rgbPrimaries_ ? QMFrameSignalRawValue(*rgbPrimaries_) : QM_CORE_CV_PRIMARIES_NONE;
    core.transfer = QMFrameSignalRawValue(rgbTransfer_);
    core.disposition = QMFrameSignalRawValue(disposition_);
    core.explicitRange = hasExplicitQuantizationRange_ ? 1 : 0;
    return core;
}

std::optional<QMCoreVideoFrameSignalContract>
QMCoreVideoFrameSignalContract::fromCore(const QMCoreCVSignalContract& core) {
    // The contract's colour space codes are the positions of VideoColorSpace's cases.
    if (core.resolved == 0 || core.colorSpace >= VideoColorSpace::allCases().size()) {
        return std::nullopt;
    }
    const std::optional<QuantizationRange> range = QMFrameSignalQuantizationRangeFromRawValue(core.range);
    const std::optional<RGBTransfer> transfer = QMFrameSignalRGBTransferFromRawValue(core.transfer);
    const std::optional<PixelDisposition> disposition =
        QMFrameSignalPixelDispositionFromRawValue(core.disposition);
    if (!range || !transfer || !disposition) {
        return std::nullopt;
    }
    QMCoreVideoFrameSignalContract contract(
        VideoColorSpace::allCases()[core.colorSpace], QMFrameSignalMatrixFromRawValue(core.matrix), *range,
        QMFrameSignalRGBPrimariesFromRawValue(core.primaries), *transfer, *disposition);
    contract.hasExplicitQuantizationRange_ = core.explicitRange != 0;
    return contract;
}

std::optional<QMCoreVideoFrameSignalContract>
QMCoreVideoFrameSignalContract::resolve(const QMPixelBuffer& buffer) {
    return qm_frame_signal_detail::resolveBuffer(buffer, QMFrameSignalPlatform::current());
}

std::optional<QMCoreVideoFrameSignalContract> QMCoreVideoFrameSignalContract::resolve(
    std::optional<std::string_view> encodedReceipt, std::optional<std::string_view> cgColorSpaceName,
    std::optional<std::string_view> primaries, std::optional<std::string_view> transfer,
    std::optional<std::string_view> matrix, std::uint32_t pixelFormat) {
    return qm_frame_signal_detail::resolveEvidence(encodedReceipt, cgColorSpaceName, primaries, transfer,
                                                   matrix, pixelFormat, QMFrameSignalPlatform::current());
}

std::optional<QMCoreVideoFrameSignalContract::PreviewMonitoringResolution>
QMCoreVideoFrameSignalContract::resolveForPreviewMonitoring(const QMPixelBuffer& buffer,
                                                            std::int64_t expectedAJADeviceID) {
    return qm_frame_signal_detail::resolveForPreviewMonitoring(buffer, expectedAJADeviceID,
                                                               QMFrameSignalPlatform::current());
}

QMCoreVideoFrameSignalContract::Rec709SDRConversionInputDecision
QMCoreVideoFrameSignalContract::rec709SDRConversionInputDecision(const QMPixelBuffer& buffer,
                                                                 bool collectDiagnosticDetail,
                                                                 SDRConversionInputBreadth breadth) {
    return qm_frame_signal_detail::conversionInputDecision(buffer, collectDiagnosticDetail, breadth,
                                                           QMFrameSignalPlatform::current());
}

std::optional<QMCoreVideoFrameSignalContract>
QMCoreVideoFrameSignalContract::resolveProcessedRec709SDRFullRangeBGRA(const QMPixelBuffer& buffer) {
    return qm_frame_signal_detail::resolveProcessedRec709SDRFullRangeBGRA(buffer,
                                                                          QMFrameSignalPlatform::current());
}

bool QMCoreVideoFrameSignalContract::hasCompleteCanonicalRec709SDRAuthority(const QMPixelBuffer& buffer) {
    return qm_frame_signal_detail::hasCompleteCanonicalRec709SDRAuthority(buffer,
                                                                          QMFrameSignalPlatform::current());
}

bool QMCoreVideoFrameSignalContract::applyProcessedRec709SDRFullRange(QMPixelBuffer& buffer) {
    return qm_frame_signal_detail::applyProcessedRec709SDRFullRange(buffer, QMFrameSignalPlatform::current());
}

std::optional<QMCoreVideoFrameSignalContract::RGBPrimaries>
QMCoreVideoFrameSignalContract::sourcePrimariesForRec709SDRPreview() const {
    const QMCoreCVSignalContract core = coreValue();
    return QMFrameSignalRGBPrimariesFromRawValue(qm_core_cv_source_primaries_for_rec709_preview(&core));
}

std::optional<QMCoreVideoFrameSignalContract::SourceBGRAAxes>
QMCoreVideoFrameSignalContract::sourceBGRAAxesForRec709SDRPreview() const {
    const QMCoreCVSignalContract core = coreValue();
    const std::uint32_t axes = qm_core_cv_source_bgra_axes_for_rec709_preview(&core);
    if (axes == QM_CORE_CV_BGRA_AXES_NONE) {
        return std::nullopt;
    }
    const std::optional<RGBPrimaries> primaries = QMFrameSignalRGBPrimariesFromRawValue(axes >> 8);
    const std::optional<RGBTransfer> transfer = QMFrameSignalRGBTransferFromRawValue(axes & 0xFF);
    if (!primaries || !transfer) {
        return std::nullopt;
    }
    return SourceBGRAAxes{*primaries, *transfer};
}

std::optional<VideoColorSpace> QMCoreVideoFrameSignalContract::normativeSDRColorSpace(std::int64_t width,
                                                                                      std::int64_t height) {
    if (width < 1 || height < 1) {
        return std::nullopt;
    }
    const QMCoreSignalReceipt receipt = qm_core_signal_normative_sdr_receipt_for_raster(width, height);
    if (receipt.valid == 0) {
        return std::nullopt;
    }
    switch (receipt.effectiveColorimetry) {
    case QM_CORE_SIGNAL_COLORIMETRY_REC709:
        return VideoColorSpace::rec709;
    case QM_CORE_SIGNAL_COLORIMETRY_REC601_525:
        return VideoColorSpace::rec601SD;
    case QM_CORE_SIGNAL_COLORIMETRY_REC601_625:
        return VideoColorSpace::rec601SD625;
    default:
        return std::nullopt;
    }
}

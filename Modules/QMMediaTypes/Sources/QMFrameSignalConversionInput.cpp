#include "QMFrameSignalEvidence.h"

#include <QMMedia/QMImageBufferKeys.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qm_frame_signal_detail {

namespace {

using Rejection = QMFrameSignalRec709SDRConversionInputRejection;

std::uint32_t coreBreadth(QMFrameSignalSDRConversionInputBreadth breadth) {
    return breadth == QMFrameSignalSDRConversionInputBreadth::widenedSDR ? QM_CORE_CV_BREADTH_WIDENED_SDR
                                                                         : QM_CORE_CV_BREADTH_REC709_ONLY;
}

Contract::Rec709SDRConversionInputDecision rejected(Rejection rejection) {
    return QMUnexpected(std::move(rejection));
}

Contract::Rec709SDRConversionInputDecision
decisionWithoutContract(const QMPixelBuffer& buffer, bool collectDiagnosticDetail,
                        QMFrameSignalSDRConversionInputBreadth breadth,
                        const QMFrameSignalPlatform& platform) {
    if (!collectDiagnosticDetail) {
        return rejected(Rejection::resolveFailed());
    }
    if (const auto authority = unsupportedAlternateColorAuthority(buffer, platform)) {
        return rejected(Rejection::alternateAuthority(*authority));
    }
    if (breadth == QMFrameSignalSDRConversionInputBreadth::widenedSDR ||
        cgColorSpaceIsAbsentOrMatches(buffer, std::nullopt, breadth, platform)) {
        return rejected(Rejection::resolveFailed());
    }
    return rejected(Rejection::cgColorSpaceNameMismatch());
}

} // namespace

bool cgColorSpaceIsAbsentOrMatches(const QMPixelBuffer& buffer, const std::optional<Contract>& contract,
                                   QMFrameSignalSDRConversionInputBreadth breadth,
                                   const QMFrameSignalPlatform& platform) {
    const ColorSpaceAttachment colorSpace = readColorSpaceAttachment(buffer);
    switch (colorSpace.state) {
    case ColorSpaceAttachment::State::absent:
        return true;
    case ColorSpaceAttachment::State::wrongType:
    case ColorSpaceAttachment::State::unnamed:
        return false;
    case ColorSpaceAttachment::State::named:
        break;
    }
    const QMCoreCVSignalContract core = contract ? contract->coreValue() : QMCoreCVSignalContract{};
    return qm_core_cv_cg_color_space_matches(coreCGCode(colorSpace.name, platform), &core, contract ? 1 : 0,
                                             coreBreadth(breadth)) != 0;
}

Contract::Rec709SDRConversionInputDecision
conversionInputDecision(const QMPixelBuffer& buffer, bool collectDiagnosticDetail,
                        QMFrameSignalSDRConversionInputBreadth breadth,
                        const QMFrameSignalPlatform& platform) {
    const std::optional<Contract> contract = resolveBuffer(buffer, platform);
    if (!contract) {
        return decisionWithoutContract(buffer, collectDiagnosticDetail, breadth, platform);
    }
    const QMCoreCVSignalContract core = contract->coreValue();
    if (qm_core_cv_conversion_color_space_admitted(&core, coreBreadth(breadth)) == 0) {
        return rejected(Rejection::colorSpaceNotRec709(contract->colorSpace()));
    }
    if (const auto authority = unsupportedAlternateColorAuthority(buffer, platform)) {
        return rejected(Rejection::alternateAuthority(*authority));
    }
    if (!cgColorSpaceIsAbsentOrMatches(buffer, contract, breadth, platform)) {
        return rejected(Rejection::cgColorSpaceNameMismatch());
    }
    if (buffer.pixelFormat() != kQMPixelFormat2vuy && buffer.pixelFormat() != kQMPixelFormatV210) {
        return *contract;
    }
    // Packed 4:2:2 pixels are converted with the contract's matrix, so that matrix must be the one
    // the breadth expects and must be stated by the receipt or by the buffer's own matrix tag.
    if (qm_core_cv_packed_yuv_matrix_matches(&core, coreBreadth(breadth)) == 0) {
        return rejected(Rejection::packedYUVMatrixEvidenceMissing());
    }
    if (contract->range() == QMFrameSignalQuantizationRange::full) {
        return rejected(Rejection::packedYUVFullRange());
    }
    if (readTextAttachment(buffer, Contract::exactReceiptAttachmentKey()).present()) {
        return *contract;
    }
    const TextAttachment matrixTag = readTextAttachment(buffer, kQMImageBufferYCbCrMatrixKey);
    if (!matrixTag.value() ||
        qm_core_cv_canonical_matrix_matches(coreNameCode(matrixTag.value(), coreMatrixNames), &core) == 0) {
        return rejected(Rejection::packedYUVMatrixEvidenceMissing());
    }
    return *contract;
}

} // namespace qm_frame_signal_detail

namespace {

// Read once per process: diagnostics follow the environment the process started with.
bool rec709SDRConversionDiagnosticLoggingEnabled() {
    static const bool enabled = [] {
        const char* value = std::getenv("QM_FRAME_SIGNAL_DIAGNOSTIC_LOG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

std::optional<QMCoreVideoFrameSignalContract>
resolveConversionInput(const QMPixelBuffer& buffer, QMFrameSignalSDRConversionInputBreadth breadth) {
    const bool logging = rec709SDRConversionDiagnosticLoggingEnabled();
    const auto decision = qm_frame_signal_detail::conversionInputDecision(buffer, logging, breadth,
                                                                          QMFrameSignalPlatform::current());
    if (decision) {
        return decision.value();
    }
    if (logging) {
        const std::string line =
            "[QM-FRAME-SIGNAL] " +
            QMCoreVideoFrameSignalContract::rec709SDRConversionInputDiagnosticDescription(decision.error(),
                                                                                          buffer) +
            "\n";
        std::fputs(line.c_str(), stderr);
    }
    return std::nullopt;
}

} // namespace

std::optional<QMCoreVideoFrameSignalContract>
QMCoreVideoFrameSignalContract::resolveRec709SDRConversionInput(const QMPixelBuffer& buffer) {
    return resolveConversionInput(buffer, SDRConversionInputBreadth::rec709Only);
}

std::optional<QMCoreVideoFrameSignalContract>
QMCoreVideoFrameSignalContract::resolveWidenedSDRConversionInput(const QMPixelBuffer& buffer) {
    return resolveConversionInput(buffer, SDRConversionInputBreadth::widenedSDR);
}

std::string QMCoreVideoFrameSignalContract::rec709SDRConversionInputDiagnosticDescription(
    const Rec709SDRConversionInputRejection& rejection, const QMPixelBuffer& buffer) {
    using Kind = Rec709SDRConversionInputRejection::Kind;
    const std::string prefix = "rec709-sdr conversion rejected: ";
    switch (rejection.kind()) {
    case Kind::colorSpaceNotRec709:
        return prefix + "colorSpace=" +
               std::string(rejection.rejectedColorSpace().value_or(VideoColorSpace::followInput).rawValue());
    case Kind::alternateAuthority:
        return prefix + "alternateAuthority=" +
               std::string(QMFrameSignalAlternateAuthorityRawValue(
                   rejection.rejectingAuthority().value_or(AlternateAuthority::iccProfile)));
    case Kind::resolveFailed:
        return prefix + "resolve failed";
    case Kind::cgColorSpaceNameMismatch: {
        const auto colorSpace = qm_frame_signal_detail::readColorSpaceAttachment(buffer);
        using State = qm_frame_signal_detail::ColorSpaceAttachment::State;
        switch (colorSpace.state) {
        case State::absent:
            return prefix + "cgColorSpaceName=<absent>";
        case State::wrongType:
            return prefix + "cgColorSpaceName=<invalid-type>";
        case State::unnamed:
            return prefix + "cgColorSpaceName=<unnamed>";
        case State::named:
            return prefix + "cgColorSpaceName=" + colorSpace.name;
        }
        break;
    }
    case Kind::packedYUVMatrixEvidenceMissing:
        return prefix + "packedYUV matrix evidence missing";
    case Kind::packedYUVFullRange:
        return prefix + "packedYUV range=full";
    }
    return prefix;
}

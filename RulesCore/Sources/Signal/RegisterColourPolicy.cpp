// Whether colour read from AJA input registers may be declared on an output, and what program
// output presents as the origin of its declaration.

#include "Signal/ReceiptFacts.h"
#include "Signal/SignalPolicy.h"

#include <RulesCore/qm_core_signal.h>

namespace qm_core_detail::signal_policy {

std::uint32_t register_color_output_policy(const QMCoreSignalReceipt& r) {
    if (!carriesRegisterColour(r)) {
        return QM_CORE_SIGNAL_REGISTER_VERDICT_RELAYABLE;
    }
    const std::uint32_t e = r.effectiveProvenance;
    const std::uint32_t d = r.declarationProvenance;
    const bool off = r.registerDeclaration == kRegisterDeclarationOff;
    const bool processed = isProcessedOutput(r);
    if (processed && isSound(r) && effectiveIsRec709Sdr(r) &&
        (r.frameExact != 0 || d == kProvenanceOperatorDefault)) {
        return QM_CORE_SIGNAL_REGISTER_VERDICT_PROCESSED_REC709;
    }
    const std::uint32_t byDefault =
        off ? QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED : QM_CORE_SIGNAL_REGISTER_VERDICT_OPERATOR_DEFAULT;
    bool skipDisabledCheck = false;
    if (isSound(r)) {
        if (d == kProvenanceOperatorDefault && e == kProvenanceOperatorDefault) {
            return byDefault;
        }
        if (d == kProvenanceOperatorDefault && e == kProvenanceProcessedRec709) {
            if (r.pixelDisposition == kDispositionProcessed || off) {
                return byDefault;
            }
            skipDisabledCheck = true;
        } else if (d == kProvenanceOperatorInterpretation && e == kProvenanceOperatorInterpretation) {
            return QM_CORE_SIGNAL_REGISTER_VERDICT_OPERATOR_INTERPRETATION;
        } else if (d == kProvenanceOperatorInterpretation && e == kProvenanceProcessedRec709) {
            if (r.pixelDisposition == kDispositionProcessed) {
                return QM_CORE_SIGNAL_REGISTER_VERDICT_OPERATOR_INTERPRETATION;
            }
            if (off) {
                return QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED;
            }
            skipDisabledCheck = true;
        }
    }
    if (!skipDisabledCheck && off) {
        return QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED;
    }
    return carriesConfirmedRegisterColour(r) ? QM_CORE_SIGNAL_REGISTER_VERDICT_UNAUTHORIZED
                                             : QM_CORE_SIGNAL_REGISTER_VERDICT_RELAYABLE;
}

} // namespace qm_core_detail::signal_policy

using namespace qm_core_detail;

extern "C" uint32_t qm_core_signal_register_color_output_policy(const QMCoreSignalReceipt* receipt) {
    if (receipt == nullptr) {
        return QM_CORE_SIGNAL_REGISTER_VERDICT_RELAYABLE;
    }
    return signal_policy::register_color_output_policy(normalised(*receipt));
}

extern "C" uint32_t qm_core_signal_register_refusal_token(const QMCoreSignalReceipt* receipt) {
    switch (qm_core_signal_register_color_output_policy(receipt)) {
    case QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED:
        return QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_DISABLED;
    case QM_CORE_SIGNAL_REGISTER_VERDICT_UNAUTHORIZED:
        return QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_UNAUTHORIZED;
    default:
        return QM_CORE_SIGNAL_TOKEN_NONE;
    }
}

extern "C" qm_core_bool qm_core_signal_register_verdict_allows_relay(uint32_t verdict) {
    return verdict != QM_CORE_SIGNAL_REGISTER_VERDICT_UNAUTHORIZED &&
           verdict != QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED;
}

extern "C" uint32_t qm_core_signal_presented_declaration_origin(const QMCoreSignalReceipt* receipt,
                                                                uint64_t presentedDescription) {
    if (receipt == nullptr) {
        return QM_CORE_SIGNAL_ORIGIN_SIGNAL;
    }
    const QMCoreSignalReceipt r = normalised(*receipt);
    const std::uint32_t verdict = signal_policy::register_color_output_policy(r);
    if (verdict == QM_CORE_SIGNAL_REGISTER_VERDICT_OPERATOR_INTERPRETATION) {
        return QM_CORE_SIGNAL_ORIGIN_OPERATOR_INTERPRETATION;
    }
    if (verdict == QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED) {
        return QM_CORE_SIGNAL_ORIGIN_REGISTER_DECLARATION_OFF;
    }
    switch (r.effectiveProvenance) {
    case kProvenanceOperatorInterpretation:
        return QM_CORE_SIGNAL_ORIGIN_OPERATOR_INTERPRETATION;
    case kProvenanceAssumedSdr:
        return QM_CORE_SIGNAL_ORIGIN_ASSUMED_SDR;
    case kProvenanceOperatorDefault:
        if (r.effectiveTransfer != transferOf(presentedDescription) ||
            r.effectiveColorimetry != colorimetryOf(presentedDescription)) {
            return QM_CORE_SIGNAL_ORIGIN_DEFAULT_DIFFERS;
        }
        return isRegisterProvenance(r.sourceProvenance) ? QM_CORE_SIGNAL_ORIGIN_DEFAULT_OVER_REGISTER
                                                        : QM_CORE_SIGNAL_ORIGIN_SIGNAL;
    default:
        return QM_CORE_SIGNAL_ORIGIN_SIGNAL;
    }
}

extern "C" uint32_t qm_core_signal_aja_register_monitoring_basis(const QMCoreSignalReceipt* receipt) {
    if (receipt == nullptr) {
        return QM_CORE_SIGNAL_MONITORING_BASIS_NONE;
    }
    const QMCoreSignalReceipt& r = *receipt;
    const std::uint32_t s = r.sourceProvenance;
    const bool registerOrNormative =
        s == kProvenanceRegisterHdmi || s == kProvenanceRegisterSdiVpid || s == kProvenanceNormativeSdr;
    if (r.pixelDisposition != kDispositionPreserved || r.frameExact != 0 || !isSound(r) ||
        !registerOrNormative || r.sourceRange > QM_CORE_SIGNAL_RANGE_NARROW) {
        return QM_CORE_SIGNAL_MONITORING_BASIS_NONE;
    }
    std::uint32_t transfer = 0;
    std::uint32_t colorimetry = 0;
    if (r.effectiveProvenance == s && effectiveEqualsSource(r)) {
        transfer = r.sourceTransfer;
        colorimetry = r.sourceColorimetry;
    } else if (s == kProvenanceNormativeSdr && r.sourceTransfer == 0 &&
               r.effectiveProvenance == kProvenanceAssumedSdr && r.effectiveTransfer == kTransferSdr &&
               r.effectiveColorimetry == r.sourceColorimetry && r.effectiveRange == r.sourceRange) {
        // The normative standard of the raster, assumed SDR.
        transfer = r.effectiveTransfer;
        colorimetry = r.effectiveColorimetry;
    } else {
        return QM_CORE_SIGNAL_MONITORING_BASIS_NONE;
    }
    if (transfer != kTransferSdr || (colorimetry != kColorimetryRec709 && !isSd601Colorimetry(colorimetry))) {
        return QM_CORE_SIGNAL_MONITORING_BASIS_NONE;
    }
    return s == kProvenanceNormativeSdr ? QM_CORE_SIGNAL_MONITORING_BASIS_ASSUMED_STANDARD
                                        : QM_CORE_SIGNAL_MONITORING_BASIS_DECLARED_REGISTER;
}

extern "C" QMCoreSignalDescription
qm_core_signal_observed_axes_for_presentation(const QMCoreSignalReceipt* receipt) {
    if (receipt == nullptr) {
        return QMCoreSignalDescription{};
    }
    const QMCoreSignalReceipt& r = *receipt;
    QMCoreSignalDescription observed{r.sourceTransfer, r.sourceColorimetry, r.sourceRange};
    // Derived values are not presented as observed.
    switch (r.sourceProvenance) {
    case kProvenanceTaggedModeDefault:
    case kProvenanceRasterDefault:
        observed.colorimetry = 0;
        break;
    case kProvenanceDisplayMode:
    case kProvenanceNormativeSdr:
        observed.transfer = 0;
        observed.colorimetry = 0;
        break;
    default:
        break;
    }
    return observed;
}

extern "C" qm_core_bool qm_core_signal_default_axes_conflict(const QMCoreSignalReceipt* receipt) {
    return receipt != nullptr && receipt->declarationProvenance == kProvenanceOperatorDefault &&
           isHdrTransfer(receipt->effectiveTransfer) && receipt->effectiveColorimetry != kColorimetryRec2020;
}

extern "C" uint32_t qm_core_signal_default_601_raster_mismatch_token(const QMCoreSignalReceipt* receipt,
                                                                     int64_t width, int64_t height) {
    if (receipt == nullptr || receipt->declarationProvenance != kProvenanceOperatorDefault ||
        !isSd601Colorimetry(receipt->effectiveColorimetry) || width <= 0 || height <= 0 ||
        isSdRaster(width, height)) {
        return QM_CORE_SIGNAL_TOKEN_NONE;
    }
    return isSd601Colorimetry(receipt->sourceColorimetry)
               ? QM_CORE_SIGNAL_TOKEN_COLORSPACE_RASTER_MISMATCH
               : QM_CORE_SIGNAL_TOKEN_DEFAULT_COLORSPACE_RASTER_MISMATCH;
}

extern "C" qm_core_bool qm_core_signal_default_601_requires_raster_match(const QMCoreSignalReceipt* receipt,
                                                                         int64_t width, int64_t height) {
    return qm_core_signal_default_601_raster_mismatch_token(receipt, width, height) !=
           QM_CORE_SIGNAL_TOKEN_NONE;
}

// The operator's signal interpretation and default interpretation, and the stamping of a receipt
// for program output.

#include "Signal/ReceiptFacts.h"
#include "Signal/SignalPolicy.h"

#include <RulesCore/qm_core_signal.h>

namespace qm_core_detail::signal_policy {

QMCoreSignalReceipt apply_default_interpretation(QMCoreSignalReceipt r, std::uint32_t defaultInterpretation) {
    r = normalised(r);
    if (!accepts_output_default(r) || defaultInterpretation < QM_CORE_SIGNAL_INTERPRETATION_REC709_SDR ||
        defaultInterpretation > QM_CORE_SIGNAL_INTERPRETATION_REC601_625_SDR) {
        return r;
    }
    const InterpretationAxes axes = interpretationAxes(defaultInterpretation);
    const std::uint32_t s = r.sourceProvenance;
    const bool raster = s == kProvenanceTaggedModeDefault || s == kProvenanceDisplayMode ||
                        s == kProvenanceRasterDefault || s == kProvenanceNormativeSdr;
    // An SD raster that already says Rec.601 keeps that colorimetry and is taken as SDR.
    const bool sd601 = raster && isSd601Colorimetry(r.sourceColorimetry);

    copySourceToEffective(r);
    if (r.effectiveTransfer == 0 || s == kProvenanceDisplayMode || s == kProvenanceNormativeSdr) {
        r.effectiveTransfer = sd601 ? kTransferSdr : axes.transfer;
    }
    if (!sd601 && (raster || r.effectiveColorimetry == 0)) {
        r.effectiveColorimetry = axes.colorimetry;
    }
    r.valid = 1;
    r.pixelDisposition = kDispositionPreserved;
    r.frameExact = 0;
    r.effectiveProvenance = kProvenanceOperatorDefault;
    r.declarationProvenance = kProvenanceOperatorDefault;
    return r;
}

QMCoreSignalReceipt apply_interpretation(QMCoreSignalReceipt r, std::uint32_t interpretation) {
    r = normalised(r);
    // A malformed observation stays refused; a conflicting one may be overridden by the operator.
    if (interpretation == QM_CORE_SIGNAL_INTERPRETATION_AUTO ||
        r.observedInvalid == QM_CORE_SIGNAL_INVALID_MALFORMED) {
        return r;
    }
    const InterpretationAxes axes = interpretationAxes(interpretation);
    r.effectiveTransfer = axes.transfer;
    r.effectiveColorimetry = axes.colorimetry;
    r.effectiveRange = r.sourceRange;
    r.effectiveProvenance = kProvenanceOperatorInterpretation;
    r.declarationProvenance = kProvenanceOperatorInterpretation;
    r.pixelDisposition = kDispositionPreserved;
    r.frameExact = 1;
    r.valid = 1;
    r.observedInvalid = 0;
    return r;
}

QMCoreSignalReceipt stamp_program_out(QMCoreSignalReceipt r, bool interpretationApplied,
                                      std::uint32_t defaultInterpretation,
                                      std::uint32_t registerDeclaration) {
    r = normalised(r);
    r.registerDeclaration = registerDeclaration;
    if (interpretationApplied) {
        return r;
    }
    if (!carriesRegisterColour(r)) {
        return apply_default_interpretation(r, defaultInterpretation);
    }
    const bool declarationOff = registerDeclaration == kRegisterDeclarationOff;
    const std::uint32_t e = r.effectiveProvenance;
    const std::uint32_t d = r.declarationProvenance;
    // Register colour already processed into Rec.709 under a declaration: the default rule leaves
    // it as it is.
    if (isProcessedOutput(r) && isSound(r) && effectiveIsRec709Sdr(r) &&
        (r.frameExact != 0 || d == kProvenanceOperatorDefault)) {
        return apply_default_interpretation(r, defaultInterpretation);
    }
    if (isSound(r) && d == kProvenanceOperatorInterpretation) {
        if (e == kProvenanceOperatorInterpretation) {
            return apply_default_interpretation(r, defaultInterpretation);
        }
        if (e == kProvenanceProcessedRec709) {
            if (declarationOff && r.pixelDisposition != kDispositionProcessed) {
                return r;
            }
            return apply_default_interpretation(r, defaultInterpretation);
        }
    }
    // With the declaration turned off the receipt stays as it is, and a later verdict refuses it.
    if (declarationOff) {
        return r;
    }
    return apply_default_interpretation(r, defaultInterpretation);
}

} // namespace qm_core_detail::signal_policy

using namespace qm_core_detail;

extern "C" QMCoreSignalReceipt qm_core_signal_apply_interpretation(const QMCoreSignalReceipt* receipt,
                                                                   uint32_t interpretation) {
    if (receipt == nullptr) {
        return kEmptyReceipt;
    }
    return signal_policy::apply_interpretation(*receipt, interpretation);
}

extern "C" QMCoreSignalReceipt qm_core_signal_apply_default_interpretation(const QMCoreSignalReceipt* receipt,
                                                                           uint32_t defaultInterpretation) {
    if (receipt == nullptr) {
        return kEmptyReceipt;
    }
    return signal_policy::apply_default_interpretation(*receipt, defaultInterpretation);
}

extern "C" QMCoreSignalReceipt qm_core_signal_presented_receipt(const QMCoreSignalReceipt* receipt,
                                                                uint32_t interpretation,
                                                                uint32_t defaultInterpretation,
                                                                uint32_t registerDeclaration) {
    if (receipt == nullptr) {
        return kEmptyReceipt;
    }
    if (interpretation != QM_CORE_SIGNAL_INTERPRETATION_AUTO) {
        return signal_policy::apply_interpretation(*receipt, interpretation);
    }
    return signal_policy::stamp_program_out(*receipt, false, defaultInterpretation, registerDeclaration);
}

extern "C" QMCoreSignalReceipt qm_core_signal_stamp_program_out(const QMCoreSignalReceipt* receipt,
                                                                qm_core_bool interpretationApplied,
                                                                uint32_t defaultInterpretation,
                                                                uint32_t registerDeclaration) {
    if (receipt == nullptr) {
        return kEmptyReceipt;
    }
    return signal_policy::stamp_program_out(*receipt, interpretationApplied != 0, defaultInterpretation,
                                            registerDeclaration);
}

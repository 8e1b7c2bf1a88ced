// Authority predicates of a receipt: who stands behind its effective description, whether the
// evidence is bound to the frame, and whether the operator's default may still be applied.

#include "Signal/ReceiptFacts.h"
#include "Signal/SignalPolicy.h"

#include <RulesCore/qm_core_signal.h>

namespace qm_core_detail::signal_policy {

bool has_declared_color_authority(const QMCoreSignalReceipt& r) {
    if (!isSound(r)) {
        return false;
    }
    if (r.frameExact != 0) {
        return true;
    }
    if (r.declarationProvenance != kProvenanceOperatorDefault) {
        return false;
    }
    return r.effectiveProvenance == kProvenanceOperatorDefault || isProcessedOutput(r);
}

bool permits_rec709_processing(const QMCoreSignalReceipt& r) {
    return has_declared_color_authority(r) && effectiveIsRec709Sdr(r);
}

bool accepts_output_default(const QMCoreSignalReceipt& r) {
    if (r.observedInvalid != 0 || r.effectiveProvenance == kProvenanceOperatorInterpretation ||
        r.declarationProvenance == kProvenanceOperatorDefault) {
        return false;
    }
    if (r.valid != 0) {
        if (r.pixelDisposition != kDispositionPreserved) {
            return false;
        }
        const std::uint32_t s = r.sourceProvenance;
        const bool derivedOrConfirmed = s == kProvenanceTaggedModeDefault || s == kProvenanceDisplayMode ||
                                        s == kProvenanceRasterDefault || s == kProvenanceNormativeSdr ||
                                        s == kProvenanceRegisterConfirmed;
        return derivedOrConfirmed || r.frameExact == 0 || r.sourceTransfer == 0 || r.sourceColorimetry == 0;
    }
    // An invalid receipt qualifies only when it carries no evidence at all.
    return r.sourceProvenance == 0 && r.effectiveProvenance == 0 && r.sourceTransfer == 0 &&
           r.sourceColorimetry == 0 && r.sourceRange == 0 && r.effectiveTransfer == 0 &&
           r.effectiveColorimetry == 0 && r.effectiveRange == 0;
}

} // namespace qm_core_detail::signal_policy

using namespace qm_core_detail;

extern "C" qm_core_bool qm_core_signal_has_declared_color_authority(const QMCoreSignalReceipt* receipt) {
    return receipt != nullptr && signal_policy::has_declared_color_authority(normalised(*receipt));
}

extern "C" qm_core_bool
qm_core_signal_has_operator_declaration_authority(const QMCoreSignalReceipt* receipt) {
    if (receipt == nullptr) {
        return false;
    }
    const QMCoreSignalReceipt& r = *receipt;
    return isSound(r) && isOperatorDeclaration(r.declarationProvenance) &&
           (r.effectiveProvenance == r.declarationProvenance || isProcessedOutput(r));
}

extern "C" qm_core_bool qm_core_signal_permits_rec709_processing(const QMCoreSignalReceipt* receipt) {
    return receipt != nullptr && signal_policy::permits_rec709_processing(normalised(*receipt));
}

extern "C" qm_core_bool qm_core_signal_receipt_is_observed_invalid(const QMCoreSignalReceipt* receipt) {
    return receipt != nullptr && receipt->valid == 0 && receipt->observedInvalid != 0;
}

extern "C" qm_core_bool
qm_core_signal_receipt_has_unbound_color_evidence(const QMCoreSignalReceipt* receipt) {
    if (receipt == nullptr) {
        return false;
    }
    const QMCoreSignalReceipt& r = *receipt;
    if (r.pixelDisposition != kDispositionPreserved || r.frameExact != 0 || !isSound(r)) {
        return false;
    }
    const std::uint32_t s = r.sourceProvenance;
    return s == kProvenanceRegisterHdmi || s == kProvenanceRegisterSdiVpid || s == kProvenanceNormativeSdr ||
           (r.effectiveProvenance == kProvenanceAssumedSdr && r.sourceTransfer == 0);
}

extern "C" qm_core_bool qm_core_signal_receipt_accepts_output_default(const QMCoreSignalReceipt* receipt) {
    return receipt != nullptr && signal_policy::accepts_output_default(normalised(*receipt));
}

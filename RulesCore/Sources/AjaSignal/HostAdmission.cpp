// Whether a host frame may go out on an AJA output, judged by its colour receipt, and the preserved
// HDR and Rec.2020 SDR signals that an SDI output carries as they are.

#include "AjaSignal/AjaHostSignal.h"
#include "Signal/ReceiptFacts.h"
#include "Signal/SignalPolicy.h"

#include <RulesCore/qm_core_aja_signal.h>

namespace qm_core_detail::aja_host_signal {
namespace {

bool sourceIsRec709Sdr(const QMCoreSignalReceipt& r) {
    return r.sourceTransfer == kTransferSdr && r.sourceColorimetry == kColorimetryRec709;
}

bool effectiveIsRec709SdrAxes(const QMCoreSignalReceipt& r) {
    return r.effectiveTransfer == kTransferSdr && r.effectiveColorimetry == kColorimetryRec709;
}

bool anyRangeFull(const QMCoreSignalReceipt& r) {
    return r.sourceRange == kRangeFull || r.effectiveRange == kRangeFull;
}

// Declared by the operator's default without frame-bound evidence.
bool isDefaultDeclared(const QMCoreSignalReceipt& r) {
    return r.declarationProvenance == kProvenanceOperatorDefault &&
           (r.effectiveProvenance == kProvenanceOperatorDefault || isProcessedOutput(r));
}

// The rule for receipts whose description the operator (or the output path) declared.
std::uint32_t admissionOfDeclared(const QMCoreSignalReceipt& r) {
    if (anyRangeFull(r)) {
        return QM_CORE_AJA_HOST_FULL_RANGE;
    }
    if (isProcessedOutput(r) && signal_policy::permits_rec709_processing(r)) {
        return QM_CORE_AJA_HOST_PROCESSED_REC709;
    }
    if (effectiveIsRec709SdrAxes(r)) {
        return r.pixelDisposition == kDispositionPreserved ? QM_CORE_AJA_HOST_REC709_SDR
                                                           : QM_CORE_AJA_HOST_PIXELS_NOT_PRESERVED;
    }
    return QM_CORE_AJA_HOST_EFFECTIVE_NOT_REC709_SDR;
}

// The rule for frame-exact receipts that carry the signal's own description.
std::uint32_t admissionOfObserved(const QMCoreSignalReceipt& r) {
    if (r.effectiveProvenance == 0 || r.sourceProvenance == 0) {
        return QM_CORE_AJA_HOST_DESCRIPTION_MISSING;
    }
    if (signal_policy::register_color_output_policy(r) == QM_CORE_SIGNAL_REGISTER_VERDICT_UNAUTHORIZED) {
        return QM_CORE_AJA_HOST_REGISTER_NOT_AUTHORIZED;
    }
    if (anyRangeFull(r)) {
        return QM_CORE_AJA_HOST_FULL_RANGE;
    }
    if (!sourceIsRec709Sdr(r)) {
        return QM_CORE_AJA_HOST_SOURCE_NOT_REC709_SDR;
    }
    if (!effectiveIsRec709SdrAxes(r)) {
        return QM_CORE_AJA_HOST_EFFECTIVE_NOT_REC709_SDR;
    }
    if (r.pixelDisposition == kDispositionProcessed) {
        // Only the output path's own processing vouches for processed pixels.
        return r.effectiveProvenance == kProvenanceProcessedRec709 ? QM_CORE_AJA_HOST_PROCESSED_REC709
                                                                   : QM_CORE_AJA_HOST_DESCRIPTION_MISSING;
    }
    if (r.pixelDisposition != kDispositionPreserved) {
        return QM_CORE_AJA_HOST_PIXELS_NOT_PRESERVED;
    }
    return r.sourceRange == r.effectiveRange && r.sourceProvenance == r.effectiveProvenance
               ? QM_CORE_AJA_HOST_REC709_SDR
               : QM_CORE_AJA_HOST_REC709_SDR_REDECLARED;
}

} // namespace

std::uint32_t admission_for_receipt(const QMCoreSignalReceipt& r, bool applicable) {
    if (!applicable) {
        return QM_CORE_AJA_HOST_NOT_APPLICABLE;
    }
    if (r.valid == 0) {
        return QM_CORE_AJA_HOST_RECEIPT_NOT_VALID;
    }
    if (signal_policy::register_color_output_policy(r) == QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED) {
        return QM_CORE_AJA_HOST_REGISTER_DECLARATION_OFF;
    }
    if (r.observedInvalid != 0) {
        return QM_CORE_AJA_HOST_NO_DECLARED_AUTHORITY;
    }
    if (r.frameExact == 0) {
        return isDefaultDeclared(r) ? admissionOfDeclared(r) : QM_CORE_AJA_HOST_NO_DECLARED_AUTHORITY;
    }
    const std::uint32_t d = r.declarationProvenance;
    if (isOperatorDeclaration(d) && (r.effectiveProvenance == d || isProcessedOutput(r))) {
        return admissionOfDeclared(r);
    }
    return admissionOfObserved(r);
}

bool receipt_is_preserved_hdr(const QMCoreSignalReceipt& r, bool applicable) {
    if (!applicable || !isSound(r)) {
        return false;
    }
    if (r.frameExact == 0 && !isDefaultDeclared(r)) {
        return false;
    }
    const std::uint32_t verdict = signal_policy::register_color_output_policy(r);
    if (verdict == QM_CORE_SIGNAL_REGISTER_VERDICT_UNAUTHORIZED ||
        verdict == QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED) {
        return false;
    }
    const std::uint32_t d = r.declarationProvenance;
    if (isOperatorDeclaration(d) && r.effectiveProvenance == d) {
        return r.pixelDisposition == kDispositionPreserved && isHdrTransfer(r.effectiveTransfer) &&
               r.effectiveColorimetry == kColorimetryRec2020 && r.effectiveRange != kRangeFull &&
               r.sourceRange != kRangeFull;
    }
    if (isProcessedOutput(r)) {
        return false;
    }
    return r.sourceProvenance != 0 && r.sourceProvenance == r.effectiveProvenance &&
           effectiveEqualsSource(r) && r.pixelDisposition == kDispositionPreserved &&
           isHdrTransfer(r.sourceTransfer) && r.sourceColorimetry == kColorimetryRec2020 &&
           r.sourceRange != kRangeFull && r.effectiveRange != kRangeFull;
}

} // namespace qm_core_detail::aja_host_signal

using namespace qm_core_detail;

namespace {

// Frame-bound Rec.2020 SDR from the signal itself (buffer tags, frame VPID or InfoFrame), kept as
// it is on SDI.
bool isPreservedRec2020Sdr(const QMCoreSignalReceipt& r) {
    const std::uint32_t s = r.sourceProvenance;
    const bool ownEvidence = s == QM_CORE_SIGNAL_PROVENANCE_BUFFER_TAGS || s == kProvenanceFrameVpid ||
                             s == kProvenanceHdmiInfoFrame;
    return isSound(r) && r.frameExact != 0 && r.pixelDisposition == kDispositionPreserved && ownEvidence &&
           r.effectiveProvenance == s && effectiveEqualsSource(r) && r.sourceTransfer == kTransferSdr &&
           r.sourceColorimetry == kColorimetryRec2020 && r.sourceRange != kRangeFull;
}

} // namespace

extern "C" uint32_t qm_core_aja_host_admission_for_receipt(const QMCoreSignalReceipt* receipt,
                                                           qm_core_bool applicable) {
    if (receipt == nullptr) {
        return QM_CORE_AJA_HOST_NOT_APPLICABLE;
    }
    return aja_host_signal::admission_for_receipt(normalised(*receipt), applicable != 0);
}

extern "C" uint32_t qm_core_aja_host_admission_for_sdi_receipt(const QMCoreSignalReceipt* receipt,
                                                               qm_core_bool applicable) {
    if (receipt == nullptr) {
        return QM_CORE_AJA_HOST_NOT_APPLICABLE;
    }
    const QMCoreSignalReceipt r = normalised(*receipt);
    if (aja_host_signal::receipt_is_preserved_hdr(r, applicable != 0)) {
        return QM_CORE_AJA_HOST_PRESERVED_HDR;
    }
    if (applicable != 0 && isPreservedRec2020Sdr(r)) {
        return QM_CORE_AJA_HOST_PRESERVED_REC2020_SDR;
    }
    return aja_host_signal::admission_for_receipt(r, applicable != 0);
}

extern "C" qm_core_bool qm_core_aja_host_admission_is_compatible_rec709(uint32_t admission) {
    return admission == QM_CORE_AJA_HOST_REC709_SDR || admission == QM_CORE_AJA_HOST_PROCESSED_REC709;
}

extern "C" qm_core_bool qm_core_aja_host_admission_is_compatible_sdi(uint32_t admission) {
    return admission == QM_CORE_AJA_HOST_REC709_SDR || admission == QM_CORE_AJA_HOST_PROCESSED_REC709 ||
           admission == QM_CORE_AJA_HOST_PRESERVED_HDR || admission == QM_CORE_AJA_HOST_PRESERVED_REC2020_SDR;
}

extern "C" qm_core_bool qm_core_aja_host_receipt_is_preserved_hdr(const QMCoreSignalReceipt* receipt,
                                                                  qm_core_bool applicable) {
    return receipt != nullptr &&
           aja_host_signal::receipt_is_preserved_hdr(normalised(*receipt), applicable != 0);
}

extern "C" qm_core_bool qm_core_aja_host_signal_is_rec2020_sdr(uint64_t description, uint32_t range) {
    return transferOf(description) == kTransferSdr && colorimetryOf(description) == kColorimetryRec2020 &&
           range <= QM_CORE_SIGNAL_RANGE_NARROW;
}

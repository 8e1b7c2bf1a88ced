// What happens to a receipt when pixels pass through, are processed into Rec.709 or are assumed
// SDR, and how receipts of several packets and of two frames are compared.

#include "Signal/ReceiptFacts.h"
#include "Signal/SignalPolicy.h"

#include <RulesCore/qm_core_signal.h>

namespace qm_core_detail::signal_policy {

QMCoreSignalReceipt receipt_for_preserved_pixels(QMCoreSignalReceipt r) {
    r = normalised(r);
    const std::uint32_t d = r.declarationProvenance;
    if (isOperatorDeclaration(d) && r.effectiveProvenance == d && isSound(r)) {
        // The operator's declaration already describes these pixels.
        if (r.frameExact != 0 || d == kProvenanceOperatorDefault) {
            r.pixelDisposition = kDispositionPreserved;
            return r;
        }
        copySourceToEffective(r);
        r.pixelDisposition = kDispositionPreserved;
        r.effectiveProvenance = r.sourceProvenance;
        return r;
    }
    copySourceToEffective(r);
    r.pixelDisposition = kDispositionPreserved;
    if (r.valid != 0) {
        r.effectiveProvenance = r.sourceProvenance;
    } else {
        r.sourceProvenance = 0;
        r.effectiveProvenance = 0;
    }
    return r;
}

} // namespace qm_core_detail::signal_policy

using namespace qm_core_detail;

extern "C" QMCoreSignalReceipt
qm_core_signal_assume_sdr_color_contract(const QMCoreSignalReceipt* receipt,
                                         qm_core_bool keepSourceTransferUnspecified) {
    QMCoreSignalReceipt r = normalisedOrEmpty(receipt);
    if (!isSound(r) || r.sourceColorimetry == 0) {
        return r;
    }
    bool changed = false;
    if (keepSourceTransferUnspecified != 0) {
        if (r.sourceTransfer == 0 || r.sourceTransfer == kTransferSdr) {
            r.sourceTransfer = 0;
            r.effectiveTransfer = kTransferSdr;
            r.effectiveColorimetry = r.sourceColorimetry;
            r.effectiveRange = r.sourceRange;
            changed = true;
        }
    } else if (r.sourceTransfer != 0) {
        copySourceToEffective(r);
        changed = true;
    }
    if (changed) {
        r.effectiveProvenance = kProvenanceAssumedSdr;
        r.pixelDisposition = kDispositionPreserved;
        r.frameExact = 0;
    }
    return r;
}

extern "C" QMCoreSignalReceipt
qm_core_signal_receipt_for_preserved_pixels(const QMCoreSignalReceipt* receipt) {
    if (receipt == nullptr) {
        return kEmptyReceipt;
    }
    return signal_policy::receipt_for_preserved_pixels(*receipt);
}

extern "C" QMCoreSignalReceipt
qm_core_signal_receipt_for_processed_rec709_pixels(const QMCoreSignalReceipt* receipt) {
    if (receipt == nullptr) {
        return kEmptyReceipt;
    }
    QMCoreSignalReceipt r = normalised(*receipt);
    if (!signal_policy::permits_rec709_processing(r)) {
        return signal_policy::receipt_for_preserved_pixels(r);
    }
    r.effectiveTransfer = kTransferSdr;
    r.effectiveColorimetry = kColorimetryRec709;
    r.effectiveRange = QM_CORE_SIGNAL_RANGE_UNSPECIFIED;
    r.effectiveProvenance = kProvenanceProcessedRec709;
    r.pixelDisposition = kDispositionProcessed;
    r.valid = 1;
    return r;
}

extern "C" QMCoreSignalAccumulation
qm_core_signal_accumulate_frame_attached(const QMCoreSignalReceipt* newReceipt,
                                         const QMCoreSignalReceipt* accumulated) {
    if (newReceipt == nullptr || accumulated == nullptr) {
        return QMCoreSignalAccumulation{};
    }
    const QMCoreSignalReceipt a = normalised(*newReceipt);
    QMCoreSignalAccumulation result{normalised(*accumulated), 0, 0};
    if (a.frameExact == 0 || a.valid == 0) {
        return result;
    }
    if (result.receipt.valid == 0) {
        result.receipt = a;
        result.consistent = 1;
        return result;
    }
    result.consistent =
        result.receipt.frameExact != 0 && sourceDescriptionsEqual(result.receipt, a) ? 1u : 0u;
    return result;
}

extern "C" qm_core_bool qm_core_signal_receipts_share_source_contract(const QMCoreSignalReceipt* first,
                                                                      const QMCoreSignalReceipt* second) {
    if (first == nullptr || second == nullptr) {
        return false;
    }
    const QMCoreSignalReceipt a = normalised(*first);
    const QMCoreSignalReceipt b = normalised(*second);
    if (a.valid != b.valid || a.observedInvalid != b.observedInvalid || !sourceDescriptionsEqual(a, b)) {
        return false;
    }
    // A declared or assumed effective description is part of the contract; a signal's own is not.
    auto isDeclaredOrAssumed = [](std::uint32_t e) {
        return e == kProvenanceOperatorInterpretation || e == kProvenanceAssumedSdr ||
               e == kProvenanceOperatorDefault;
    };
    if (!isDeclaredOrAssumed(a.effectiveProvenance) && !isDeclaredOrAssumed(b.effectiveProvenance)) {
        return true;
    }
    return a.effectiveProvenance == b.effectiveProvenance && a.effectiveTransfer == b.effectiveTransfer &&
           a.effectiveColorimetry == b.effectiveColorimetry && a.effectiveRange == b.effectiveRange;
}

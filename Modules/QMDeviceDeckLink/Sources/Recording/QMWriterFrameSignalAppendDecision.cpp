#include "Recording/QMWriterFrameSignalAppendDecision.h"

namespace {

using Decision = QMWriterFrameSignalAppendDecision;

bool observedInvalid(const QMFrameSignalReceipt& receipt) {
    return !receipt.valid && receipt.invalidReason != QMObservedInvalidFrameAuthorityReason::none;
}

bool provenanceVerifiesObservation(QMSignalProvenance provenance) {
    switch (static_cast<std::uint8_t>(provenance)) {
    case 1: // frame metadata
    case 2: // frame metadata over its base
    case 5: // the other capture backends' observed sources
    case 6:
    case 12:
        return true;
    default:
        return false;
    }
}

} // namespace

bool QMWriterFrameSignalAppendDecisionAllowsWrite(QMWriterFrameSignalAppendDecision decision) {
    return static_cast<std::uint8_t>(decision) <= static_cast<std::uint8_t>(Decision::contractNotEnforced);
}

std::optional<QMWriterSourceColorSpace>
QMWriterVerifiedObservedSourceColorSpace(const QMFrameSignalReceipt& receipt) {
    if (!receipt.valid || !receipt.declared ||
        receipt.pixelDisposition != QMSignalPixelDisposition::preserved ||
        receipt.invalidReason != QMObservedInvalidFrameAuthorityReason::none ||
        receipt.presentedProvenance == QMSignalProvenance::operatorInterpretation ||
        receipt.presentedProvenance == QMSignalProvenance::capabilityAssumption ||
        !provenanceVerifiesObservation(receipt.observedProvenance) ||
        receipt.observed.range == QMSignalRange::full) {
        return std::nullopt;
    }
    bool detected = false;
    const QMWriterSourceColorSpace space = QMDeckLinkCaptureMetadata::detectedColorSpace(receipt, detected);
    return detected ? std::optional(space) : std::nullopt;
}

bool QMWriterReceiptHasVerifiedRec709Contract(const QMFrameSignalReceipt& receipt) {
    if (!receipt.valid || receipt.invalidReason != QMObservedInvalidFrameAuthorityReason::none ||
        receipt.observed.range == QMSignalRange::full || receipt.presented.range == QMSignalRange::full) {
        return false;
    }
    if (receipt.presentedProvenance == QMSignalProvenance::operatorInterpretation) {
        return receipt.presented.transfer == QMSignalTransfer::bt709 &&
               receipt.presented.colorimetry == QMSignalColorimetry::rec709;
    }
    return QMWriterVerifiedObservedSourceColorSpace(receipt) == QMWriterSourceColorSpace::rec709;
}

QMWriterFrameSignalAppendDecision QMWriterFrameSignalAppendDecisionForPacket(
    const QMFrameSignalReceipt& frame, std::uint64_t frameContractGeneration,
    const QMFrameSignalReceipt& writer, std::uint64_t writerGeneration, bool writerContractRequired,
    const QMFrameSignalReceipt& current, std::uint64_t currentGeneration, bool currentContractRequired,
    bool anyLiveMXFWriter) {
    if (writerGeneration == 0 || currentGeneration == 0) {
        return Decision::noWriterGeneration;
    }
    if (writerGeneration != currentGeneration || writerContractRequired != currentContractRequired ||
        !QMWriterRecordingSourceContractsEqual(writer, current)) {
        return Decision::writerContractChanged;
    }
    if (frameContractGeneration == 0) {
        return Decision::noFrameContractGeneration;
    }
    const bool enforce = currentContractRequired || anyLiveMXFWriter;
    if (observedInvalid(frame)) {
        if (!enforce && frame.invalidReason == QMObservedInvalidFrameAuthorityReason::metadataUnproven) {
            return Decision::contractNotEnforced;
        }
        return Decision::observedInvalid;
    }
    if (!enforce) {
        return Decision::contractNotEnforced;
    }
    constexpr QMSignalProvenance assumed = QMSignalProvenance::capabilityAssumption;
    if (frame.valid && current.valid && frame.presentedProvenance == assumed &&
        current.presentedProvenance == assumed && frame.presented != current.presented) {
        return Decision::interpretationChanged;
    }
    if (!anyLiveMXFWriter && current.presentedProvenance == assumed && frame.valid && frame.declared &&
        frame.observed == current.presented && QMWriterVerifiedObservedSourceColorSpace(frame)) {
        return Decision::contractVerified;
    }
    constexpr QMSignalProvenance operatorSet = QMSignalProvenance::operatorInterpretation;
    const bool bothOperatorSet =
        frame.presentedProvenance == operatorSet && current.presentedProvenance == operatorSet;
    if (frame.valid && frame.declared && !bothOperatorSet &&
        !QMSignalReceiptsShareSourceContract(frame, current)) {
        return Decision::sourceContractChanged;
    }
    if (anyLiveMXFWriter) {
        if (!QMWriterReceiptHasVerifiedRec709Contract(current) ||
            !QMWriterReceiptHasVerifiedRec709Contract(frame)) {
            return Decision::contractUnverifiable;
        }
        if (bothOperatorSet) {
            return frame.presented == current.presented ? Decision::contractVerified
                                                        : Decision::sourceContractChanged;
        }
    }
    if (!frame.valid) {
        return Decision::invalidReceiptTolerated;
    }
    if (frame.declared) {
        return QMSignalReceiptsShareSourceContract(frame, current) &&
                       QMWriterEffectiveInterpretationsMatch(frame, current)
                   ? Decision::contractVerified
                   : Decision::sourceContractChanged;
    }
    if (anyLiveMXFWriter || frame.presentedProvenance != assumed || current.presentedProvenance != assumed ||
        !QMWriterRecordingSourceContractsEqual(frame, current)) {
        return Decision::contractUnverifiable;
    }
    return Decision::undeclaredMatchingContract;
}

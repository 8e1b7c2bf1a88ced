#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>

namespace {

std::uint64_t packedDescription(QMSignalDescription description) {
    return static_cast<std::uint64_t>(description.transfer) |
           (static_cast<std::uint64_t>(description.colorimetry) << 32);
}

bool isInterpretation(QMSignalProvenance provenance) {
    return provenance == QMSignalProvenance::capabilityAssumption ||
           provenance == QMSignalProvenance::operatorInterpretation;
}

} // namespace

QMCoreSignalReceipt QMFrameSignalReceiptToCore(const QMFrameSignalReceipt& receipt) {
    return QMCoreSignalReceipt{
        static_cast<std::uint32_t>(receipt.observed.transfer),
        static_cast<std::uint32_t>(receipt.observed.colorimetry),
        static_cast<std::uint32_t>(receipt.observed.range),
        static_cast<std::uint32_t>(receipt.presented.transfer),
        static_cast<std::uint32_t>(receipt.presented.colorimetry),
        static_cast<std::uint32_t>(receipt.presented.range),
        static_cast<std::uint32_t>(receipt.observedProvenance),
        static_cast<std::uint32_t>(receipt.presentedProvenance),
        static_cast<std::uint32_t>(receipt.declarationProvenance),
        static_cast<std::uint32_t>(receipt.pixelDisposition),
        receipt.declared ? 1u : 0u,
        receipt.valid ? 1u : 0u,
        static_cast<std::uint32_t>(receipt.invalidReason),
        receipt.registerDeclaration,
    };
}

QMFrameSignalReceipt QMFrameSignalReceiptFromCore(const QMCoreSignalReceipt& core) {
    QMFrameSignalReceipt receipt;
    receipt.observed = {static_cast<QMSignalTransfer>(core.sourceTransfer),
                        static_cast<QMSignalColorimetry>(core.sourceColorimetry),
                        static_cast<QMSignalRange>(core.sourceRange)};
    receipt.presented = {static_cast<QMSignalTransfer>(core.effectiveTransfer),
                         static_cast<QMSignalColorimetry>(core.effectiveColorimetry),
                         static_cast<QMSignalRange>(core.effectiveRange)};
    receipt.observedProvenance =
        static_cast<QMSignalProvenance>(static_cast<std::uint8_t>(core.sourceProvenance));
    receipt.presentedProvenance =
        static_cast<QMSignalProvenance>(static_cast<std::uint8_t>(core.effectiveProvenance));
    receipt.declarationProvenance =
        static_cast<QMSignalProvenance>(static_cast<std::uint8_t>(core.declarationProvenance));
    receipt.pixelDisposition =
        static_cast<QMSignalPixelDisposition>(static_cast<std::uint8_t>(core.pixelDisposition));
    receipt.declared = core.frameExact != 0;
    receipt.valid = core.valid != 0;
    receipt.invalidReason =
        static_cast<QMObservedInvalidFrameAuthorityReason>(static_cast<std::uint8_t>(core.observedInvalid));
    receipt.registerDeclaration = static_cast<std::uint8_t>(core.registerDeclaration);
    return receipt;
}

QMFrameSignalReceipt QMNormativeSDRSignalReceiptForRaster(long width, long height) {
    return QMFrameSignalReceiptFromCore(qm_core_signal_normative_sdr_receipt_for_raster(width, height));
}

QMFrameSignalReceipt QMPreservedSignalReceipt(QMSignalDescription description, QMSignalProvenance provenance,
                                              bool declared) {
    return QMFrameSignalReceiptFromCore(qm_core_signal_preserved_receipt(
        packedDescription(description), static_cast<std::uint32_t>(description.range),
        static_cast<std::uint32_t>(provenance), declared));
}

QMFrameSignalReceipt QMObservedInvalidSignalReceipt(QMSignalProvenance provenance,
                                                    QMObservedInvalidFrameAuthorityReason reason) {
    return QMFrameSignalReceiptFromCore(qm_core_signal_observed_invalid_receipt(
        static_cast<std::uint32_t>(provenance), static_cast<std::uint32_t>(reason)));
}

QMFrameSignalReceipt QMAssumeSDRColorContract(const QMFrameSignalReceipt& receipt, bool transferUnspecified) {
    const QMCoreSignalReceipt core = QMFrameSignalReceiptToCore(receipt);
    return QMFrameSignalReceiptFromCore(qm_core_signal_assume_sdr_color_contract(&core, transferUnspecified));
}

bool QMFrameSignalReceiptIsObservedInvalid(const QMFrameSignalReceipt& receipt) {
    const QMCoreSignalReceipt core = QMFrameSignalReceiptToCore(receipt);
    return qm_core_signal_receipt_is_observed_invalid(&core);
}

bool QMSignalReceiptHasDeclaredColorAuthority(const QMFrameSignalReceipt& receipt) {
    const QMCoreSignalReceipt core = QMFrameSignalReceiptToCore(receipt);
    return qm_core_signal_has_declared_color_authority(&core);
}

QMFrameSignalReceipt QMApplySignalInterpretation(const QMFrameSignalReceipt& receipt,
                                                 QMSignalInterpretation interpretation) {
    const QMCoreSignalReceipt core = QMFrameSignalReceiptToCore(receipt);
    return QMFrameSignalReceiptFromCore(
        qm_core_signal_apply_interpretation(&core, static_cast<std::uint32_t>(interpretation)));
}

QMFrameSignalReceipt QMApplySignalDefaultInterpretation(const QMFrameSignalReceipt& receipt,
                                                        QMSignalInterpretation fallback) {
    const QMCoreSignalReceipt core = QMFrameSignalReceiptToCore(receipt);
    return QMFrameSignalReceiptFromCore(
        qm_core_signal_apply_default_interpretation(&core, static_cast<std::uint32_t>(fallback)));
}

bool QMSignalReceiptPermitsRec709Processing(const QMFrameSignalReceipt& receipt) {
    const QMCoreSignalReceipt core = QMFrameSignalReceiptToCore(receipt);
    return qm_core_signal_permits_rec709_processing(&core);
}

bool QMSignalReceiptsShareSourceContract(const QMFrameSignalReceipt& first,
                                         const QMFrameSignalReceipt& second) {
    const QMCoreSignalReceipt a = QMFrameSignalReceiptToCore(first);
    const QMCoreSignalReceipt b = QMFrameSignalReceiptToCore(second);
    return qm_core_signal_receipts_share_source_contract(&a, &b);
}

bool QMWriterEffectiveInterpretationsMatch(const QMFrameSignalReceipt& first,
                                           const QMFrameSignalReceipt& second) {
    if (!isInterpretation(first.presentedProvenance) && !isInterpretation(second.presentedProvenance)) {
        return true;
    }
    return first.presentedProvenance == second.presentedProvenance && first.presented == second.presented;
}

bool QMWriterRecordingSourceContractsEqual(const QMFrameSignalReceipt& first,
                                           const QMFrameSignalReceipt& second) {
    return first.valid == second.valid && first.invalidReason == second.invalidReason &&
           first.declared == second.declared && first.observedProvenance == second.observedProvenance &&
           first.observed == second.observed && QMWriterEffectiveInterpretationsMatch(first, second);
}

// Receipts of AJA inputs without frame colour evidence: the normative standard of the format, and
// the colour that the SDI VPID registers alone show or, once stable, confirm.

#include "Signal/ReceiptFacts.h"

#include <RulesCore/qm_core_aja_signal.h>
#include <cstdint>

using namespace qm_core_detail;

namespace {

// The normative colorimetry of the format, 0 for one that is neither SD nor HD/2K.
std::uint32_t normativeColorimetry(const QMCoreAJAFormatClass& formatClass) {
    if (formatClass.standardDefinition != 0) {
        if (formatClass.line625 != 0) {
            return kColorimetryRec601_625;
        }
        return formatClass.line525 != 0 ? kColorimetryRec601_525 : kColorimetryRec601;
    }
    if (formatClass.highDefinition != 0 || formatClass.dci2K != 0) {
        return kColorimetryRec709;
    }
    return 0;
}

QMCoreSignalReceipt normativeReceipt(const QMCoreAJAFormatClass* formatClass) {
    const std::uint32_t colorimetry = formatClass != nullptr ? normativeColorimetry(*formatClass) : 0;
    if (colorimetry == 0) {
        return kEmptyReceipt;
    }
    // Nothing was observed but the raster; SDR is an assumption.
    QMCoreSignalReceipt r{};
    r.sourceColorimetry = colorimetry;
    r.effectiveTransfer = kTransferSdr;
    r.effectiveColorimetry = colorimetry;
    r.sourceProvenance = kProvenanceNormativeSdr;
    r.effectiveProvenance = kProvenanceAssumedSdr;
    r.pixelDisposition = kDispositionPreserved;
    r.valid = 1;
    return r;
}

QMCoreSignalReceipt registerOnlyObservation(const QMCoreAJARegisterFacts* facts,
                                            const QMCoreAJAFormatClass* formatClass) {
    if (facts == nullptr || facts->present == 0 || facts->linkAValid == 0 || facts->wordA == 0 ||
        facts->version1 == 0 || facts->receiptMade == 0) {
        return normativeReceipt(formatClass);
    }
    const QMCoreSignalReceipt& made = facts->receipt;
    return preservedReceipt(made.sourceTransfer, made.sourceColorimetry, made.sourceRange,
                            kProvenanceRegisterSdiVpid, false);
}

// Registers that prove a single 4:2:2 10-bit VPID, read the same long enough to be believed.
bool registersConfirm(const QMCoreAJARegisterFacts& facts) {
    return facts.present != 0 && facts.linkAValid != 0 && facts.wordA != 0 &&
           (facts.linkBValid == 0 || facts.wordB == facts.wordA) && facts.sampling422 != 0 &&
           facts.bitDepth10 != 0 && facts.receiptMade != 0 && facts.receipt.valid != 0;
}

} // namespace

extern "C" QMCoreSignalReceipt qm_core_aja_normative_input_receipt(const QMCoreAJAFormatClass* formatClass) {
    return normativeReceipt(formatClass);
}

extern "C" QMCoreSignalReceipt
qm_core_aja_register_only_sdi_observation(const QMCoreAJARegisterFacts* facts,
                                          const QMCoreAJAFormatClass* formatClass) {
    return registerOnlyObservation(facts, formatClass);
}

extern "C" QMCoreSignalReceipt qm_core_aja_resolve_register_only_sdi(const QMCoreAJARegisterFacts* facts,
                                                                     const QMCoreAJAFormatClass* formatClass,
                                                                     qm_core_bool registersStable) {
    const QMCoreSignalReceipt observation = registerOnlyObservation(facts, formatClass);
    if (registersStable == 0 || facts == nullptr || formatClass == nullptr || !registersConfirm(*facts)) {
        return observation;
    }
    const std::uint32_t expected = normativeColorimetry(*formatClass);
    const QMCoreSignalReceipt& made = facts->receipt;
    if (expected == 0 || made.sourceTransfer != kTransferSdr || made.sourceColorimetry != expected ||
        made.sourceRange == kRangeFull) {
        return observation;
    }
    return preservedReceipt(kTransferSdr, expected, made.sourceRange, kProvenanceRegisterConfirmed, true);
}

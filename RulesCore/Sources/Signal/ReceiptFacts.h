#pragma once
// Small readings of a colour signal receipt shared by the signal, VPID and AJA rules: soundness,
// register provenance, description comparisons and the interpretation table. Header-only, pure.

#include <RulesCore/qm_core_signal.h>
#include <cstdint>

namespace qm_core_detail {

// Provenance codes as the rules read them.
inline constexpr std::uint32_t kProvenanceNone = QM_CORE_SIGNAL_PROVENANCE_NONE;
inline constexpr std::uint32_t kProvenanceTaggedModeDefault = QM_CORE_SIGNAL_PROVENANCE_TAGGED_MODE_DEFAULT;
inline constexpr std::uint32_t kProvenanceDisplayMode = QM_CORE_SIGNAL_PROVENANCE_DISPLAY_MODE;
inline constexpr std::uint32_t kProvenanceRasterDefault = QM_CORE_SIGNAL_PROVENANCE_RASTER_DEFAULT;
inline constexpr std::uint32_t kProvenanceFrameVpid = QM_CORE_SIGNAL_PROVENANCE_FRAME_VPID;
inline constexpr std::uint32_t kProvenanceHdmiInfoFrame = QM_CORE_SIGNAL_PROVENANCE_HDMI_INFOFRAME;
inline constexpr std::uint32_t kProvenanceRegisterHdmi = QM_CORE_SIGNAL_PROVENANCE_AJA_REGISTER_HDMI;
inline constexpr std::uint32_t kProvenanceRegisterSdiVpid = QM_CORE_SIGNAL_PROVENANCE_AJA_REGISTER_SDI_VPID;
inline constexpr std::uint32_t kProvenanceNormativeSdr = QM_CORE_SIGNAL_PROVENANCE_NORMATIVE_SDR;
inline constexpr std::uint32_t kProvenanceOperatorInterpretation =
    QM_CORE_SIGNAL_PROVENANCE_OPERATOR_INTERPRETATION;
inline constexpr std::uint32_t kProvenanceProcessedRec709 = QM_CORE_SIGNAL_PROVENANCE_PROCESSED_REC709;
inline constexpr std::uint32_t kProvenanceRegisterConfirmed =
    QM_CORE_SIGNAL_PROVENANCE_AJA_REGISTER_CONFIRMED;
inline constexpr std::uint32_t kProvenanceAssumedSdr = QM_CORE_SIGNAL_PROVENANCE_ASSUMED_SDR;
inline constexpr std::uint32_t kProvenanceOperatorDefault = QM_CORE_SIGNAL_PROVENANCE_OPERATOR_DEFAULT;

inline constexpr std::uint32_t kDispositionPreserved = QM_CORE_SIGNAL_DISPOSITION_PRESERVED;
inline constexpr std::uint32_t kDispositionProcessed = QM_CORE_SIGNAL_DISPOSITION_PROCESSED_REC709;

inline constexpr std::uint32_t kTransferSdr = QM_CORE_SIGNAL_TRANSFER_SDR;
inline constexpr std::uint32_t kTransferHlg = QM_CORE_SIGNAL_TRANSFER_HLG;
inline constexpr std::uint32_t kTransferPq = QM_CORE_SIGNAL_TRANSFER_PQ;
inline constexpr std::uint32_t kColorimetryRec709 = QM_CORE_SIGNAL_COLORIMETRY_REC709;
inline constexpr std::uint32_t kColorimetryRec2020 = QM_CORE_SIGNAL_COLORIMETRY_REC2020;
inline constexpr std::uint32_t kColorimetryRec601 = QM_CORE_SIGNAL_COLORIMETRY_REC601;
inline constexpr std::uint32_t kColorimetryRec601_525 = QM_CORE_SIGNAL_COLORIMETRY_REC601_525;
inline constexpr std::uint32_t kColorimetryRec601_625 = QM_CORE_SIGNAL_COLORIMETRY_REC601_625;
inline constexpr std::uint32_t kRangeFull = QM_CORE_SIGNAL_RANGE_FULL;

inline constexpr std::uint32_t kRegisterDeclarationOff = QM_CORE_SIGNAL_REGISTER_DECLARATION_OFF;

inline constexpr QMCoreSignalReceipt kEmptyReceipt{};

// Boolean fields may arrive holding any non-zero value.
inline QMCoreSignalReceipt normalised(QMCoreSignalReceipt receipt) {
    receipt.frameExact = receipt.frameExact != 0 ? 1u : 0u;
    receipt.valid = receipt.valid != 0 ? 1u : 0u;
    return receipt;
}

inline QMCoreSignalReceipt normalisedOrEmpty(const QMCoreSignalReceipt* receipt) {
    return receipt != nullptr ? normalised(*receipt) : kEmptyReceipt;
}

// Valid, with no invalid reason.
inline bool isSound(const QMCoreSignalReceipt& r) {
    return r.valid != 0 && r.observedInvalid == 0;
}

inline bool isRegisterProvenance(std::uint32_t provenance) {
    return provenance == kProvenanceRegisterHdmi || provenance == kProvenanceRegisterSdiVpid ||
           provenance == kProvenanceRegisterConfirmed;
}

inline bool carriesRegisterColour(const QMCoreSignalReceipt& r) {
    return isRegisterProvenance(r.sourceProvenance) || isRegisterProvenance(r.effectiveProvenance);
}

inline bool carriesConfirmedRegisterColour(const QMCoreSignalReceipt& r) {
    return r.sourceProvenance == kProvenanceRegisterConfirmed ||
           r.effectiveProvenance == kProvenanceRegisterConfirmed;
}

inline bool isOperatorDeclaration(std::uint32_t declaration) {
    return declaration == kProvenanceOperatorInterpretation || declaration == kProvenanceOperatorDefault;
}

// Processed into Rec.709 by the output path: effective provenance 11 with processed pixels.
inline bool isProcessedOutput(const QMCoreSignalReceipt& r) {
    return r.effectiveProvenance == kProvenanceProcessedRec709 && r.pixelDisposition == kDispositionProcessed;
}

inline bool isHdrTransfer(std::uint32_t transfer) {
    return transfer == kTransferHlg || transfer == kTransferPq;
}

inline bool isSd601Colorimetry(std::uint32_t colorimetry) {
    return colorimetry == kColorimetryRec601_525 || colorimetry == kColorimetryRec601_625;
}

inline bool effectiveIsRec709Sdr(const QMCoreSignalReceipt& r) {
    return r.effectiveTransfer == kTransferSdr && r.effectiveColorimetry == kColorimetryRec709 &&
           r.effectiveRange != kRangeFull;
}

inline bool effectiveEqualsSource(const QMCoreSignalReceipt& r) {
    return r.effectiveTransfer == r.sourceTransfer && r.effectiveColorimetry == r.sourceColorimetry &&
           r.effectiveRange == r.sourceRange;
}

inline bool sourceDescriptionsEqual(const QMCoreSignalReceipt& a, const QMCoreSignalReceipt& b) {
    return a.sourceTransfer == b.sourceTransfer && a.sourceColorimetry == b.sourceColorimetry &&
           a.sourceRange == b.sourceRange;
}

inline void copySourceToEffective(QMCoreSignalReceipt& r) {
    r.effectiveTransfer = r.sourceTransfer;
    r.effectiveColorimetry = r.sourceColorimetry;
    r.effectiveRange = r.sourceRange;
}

// One of the standard-definition rasters that Rec.601 colorimetry belongs to.
inline bool isSdRaster(std::int64_t width, std::int64_t height) {
    return width == 720 && (height == 480 || height == 486 || height == 576);
}

// The 64-bit description argument: transfer in the low word, colorimetry in the high word.
inline std::uint32_t transferOf(std::uint64_t description) {
    return static_cast<std::uint32_t>(description);
}
inline std::uint32_t colorimetryOf(std::uint64_t description) {
    return static_cast<std::uint32_t>(description >> 32);
}

struct InterpretationAxes {
    std::uint32_t transfer = 0;
    std::uint32_t colorimetry = 0;
};

// T(k) and C(k) of an interpretation code; (0, 0) for any unknown code.
inline InterpretationAxes interpretationAxes(std::uint32_t interpretation) {
    switch (interpretation) {
    case QM_CORE_SIGNAL_INTERPRETATION_REC709_SDR:
        return {kTransferSdr, kColorimetryRec709};
    case QM_CORE_SIGNAL_INTERPRETATION_REC2020_HLG:
        return {kTransferHlg, kColorimetryRec2020};
    case QM_CORE_SIGNAL_INTERPRETATION_REC2020_PQ:
        return {kTransferPq, kColorimetryRec2020};
    case QM_CORE_SIGNAL_INTERPRETATION_REC601_525_SDR:
        return {kTransferSdr, kColorimetryRec601_525};
    case QM_CORE_SIGNAL_INTERPRETATION_REC601_625_SDR:
        return {kTransferSdr, kColorimetryRec601_625};
    default:
        return {};
    }
}

// A receipt whose source and effective descriptions are one description from one provenance,
// with preserved pixels and no declaration.
inline QMCoreSignalReceipt preservedReceipt(std::uint32_t transfer, std::uint32_t colorimetry,
                                            std::uint32_t range, std::uint32_t provenance, bool frameExact) {
    QMCoreSignalReceipt r{};
    r.sourceTransfer = r.effectiveTransfer = transfer;
    r.sourceColorimetry = r.effectiveColorimetry = colorimetry;
    r.sourceRange = r.effectiveRange = range;
    r.sourceProvenance = r.effectiveProvenance = provenance;
    r.pixelDisposition = kDispositionPreserved;
    r.frameExact = frameExact ? 1u : 0u;
    r.valid = provenance != kProvenanceNone ? 1u : 0u;
    return r;
}

} // namespace qm_core_detail

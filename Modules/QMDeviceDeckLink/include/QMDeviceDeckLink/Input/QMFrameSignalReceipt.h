#pragma once
// The colour receipt every captured pixel buffer carries: what the signal said about its colour
// (observed), what the pixels are to be treated as from here on (presented), where each came from,
// and whether the colour is declared, valid or observed invalid. The rules that build and combine
// receipts live in the rules core; these functions convert to its form, ask it and convert back.
// Plain values and pure functions: copy receipts freely; any thread.

#include <RulesCore/qm_core_signal.h>
#include <cstdint>

enum class QMSignalTransfer : std::uint32_t { unspecified = 0, bt709 = 1, hlg = 2, pq = 3 };

enum class QMSignalColorimetry : std::uint32_t {
    unspecified = 0,
    rec709 = 1,
    rec2020 = 2,
    rec601 = 3, // no line standard known
    rec601_525 = 4,
    rec601_625 = 5,
};

enum class QMSignalRange : std::uint32_t { unspecified = 0, narrow = 1, full = 2 };

struct QMSignalDescription {
    QMSignalTransfer transfer = QMSignalTransfer::unspecified;
    QMSignalColorimetry colorimetry = QMSignalColorimetry::unspecified;
    QMSignalRange range = QMSignalRange::unspecified;
    friend bool operator==(const QMSignalDescription&, const QMSignalDescription&) = default;
};

// Where a description came from. Values 5 to 8 and 12 come from other capture backends and only
// pass through here.
enum class QMSignalProvenance : std::uint8_t {
    none = 0,
    frameMetadata = 1,
    frameMetadataWithBase = 2,
    displayMode = 3,
    frameMetadataWithDisplayMode = 4,
    rasterDefault = 9,
    operatorInterpretation = 10,
    processedRec709 = 11,
    capabilityAssumption = 13,
    outputDefault = 14,
};

enum class QMSignalPixelDisposition : std::uint8_t { none = 0, preserved = 1, processedRec709 = 2 };

enum class QMObservedInvalidFrameAuthorityReason : std::uint8_t {
    none = 0,
    frameInvalid = 1,
    metadataUnproven = 2,
};

// The operator's per-device setting, and the automatic fallback setting.
enum class QMSignalInterpretation : std::uint8_t {
    automatic = 0,
    rec709SDR = 1,
    rec2020HLG = 2,
    rec2020PQ = 3,
    rec601_525SDR = 4,
    rec601_625SDR = 5,
};

// All fields zero means "no receipt".
struct QMFrameSignalReceipt {
    QMSignalDescription observed;
    QMSignalDescription presented;
    QMSignalProvenance observedProvenance = QMSignalProvenance::none;
    QMSignalProvenance presentedProvenance = QMSignalProvenance::none;
    // 0, operatorInterpretation or outputDefault.
    QMSignalProvenance declarationProvenance = QMSignalProvenance::none;
    QMSignalPixelDisposition pixelDisposition = QMSignalPixelDisposition::none;
    bool declared = false;
    bool valid = false;
    QMObservedInvalidFrameAuthorityReason invalidReason = QMObservedInvalidFrameAuthorityReason::none;
    // Stamped by program output; 2 disables register colour declaration downstream.
    std::uint8_t registerDeclaration = 0;

    friend bool operator==(const QMFrameSignalReceipt&, const QMFrameSignalReceipt&) = default;
};

// Conversions to and from the rules core's form (each scalar widened to 32 bits; narrowing turns
// declared and valid into booleans by testing for non-zero).
QMCoreSignalReceipt QMFrameSignalReceiptToCore(const QMFrameSignalReceipt& receipt);
QMFrameSignalReceipt QMFrameSignalReceiptFromCore(const QMCoreSignalReceipt& receipt);

// The normative SDR receipt of a standard raster, or no receipt for any other size.
QMFrameSignalReceipt QMNormativeSDRSignalReceiptForRaster(long width, long height);
// Observed and presented = description, both provenances the given one, preserved, valid when the
// provenance is not none.
QMFrameSignalReceipt QMPreservedSignalReceipt(QMSignalDescription description, QMSignalProvenance provenance,
                                              bool declared);
// Both descriptions zero, declared, not valid, the reason raised to at least frameInvalid.
QMFrameSignalReceipt QMObservedInvalidSignalReceipt(QMSignalProvenance provenance,
                                                    QMObservedInvalidFrameAuthorityReason reason);
QMFrameSignalReceipt QMAssumeSDRColorContract(const QMFrameSignalReceipt& receipt, bool transferUnspecified);
bool QMFrameSignalReceiptIsObservedInvalid(const QMFrameSignalReceipt& receipt);
bool QMSignalReceiptHasDeclaredColorAuthority(const QMFrameSignalReceipt& receipt);
QMFrameSignalReceipt QMApplySignalInterpretation(const QMFrameSignalReceipt& receipt,
                                                 QMSignalInterpretation interpretation);
QMFrameSignalReceipt QMApplySignalDefaultInterpretation(const QMFrameSignalReceipt& receipt,
                                                        QMSignalInterpretation fallback);
bool QMSignalReceiptPermitsRec709Processing(const QMFrameSignalReceipt& receipt);
// Whether a frame needs new writer frame properties (the rules core's comparison).
bool QMSignalReceiptsShareSourceContract(const QMFrameSignalReceipt& first,
                                         const QMFrameSignalReceipt& second);
// Whether a writer sees one recording source contract; outputDefault does not count as an
// interpretation here.
bool QMWriterRecordingSourceContractsEqual(const QMFrameSignalReceipt& first,
                                           const QMFrameSignalReceipt& second);
bool QMWriterEffectiveInterpretationsMatch(const QMFrameSignalReceipt& first,
                                           const QMFrameSignalReceipt& second);

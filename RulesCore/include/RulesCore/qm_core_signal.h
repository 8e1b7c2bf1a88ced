#ifndef QM_CORE_SIGNAL_H
#define QM_CORE_SIGNAL_H
/* Colour signal receipts and their policy (module signal_policy), and the colour contract of a
 * pixel buffer resolved from its receipt attachment and colour tags (qm_core_cv_).
 *
 * Every function is pure: it allocates nothing, keeps nothing and may be called from any thread,
 * several at once. Records are read through the caller's pointers and never kept; a null record
 * pointer gets the function's refusal (false, 0, the all-zero receipt or the unresolved contract).
 * Functions that return a receipt first normalise its frameExact and valid fields to 0 or 1. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* ---- Signal description ------------------------------------------------------------------ */

#define QM_CORE_SIGNAL_TRANSFER_UNSPECIFIED 0u
#define QM_CORE_SIGNAL_TRANSFER_SDR 1u /* BT.709 family */
#define QM_CORE_SIGNAL_TRANSFER_HLG 2u
#define QM_CORE_SIGNAL_TRANSFER_PQ 3u

#define QM_CORE_SIGNAL_COLORIMETRY_UNSPECIFIED 0u
#define QM_CORE_SIGNAL_COLORIMETRY_REC709 1u
#define QM_CORE_SIGNAL_COLORIMETRY_REC2020 2u
#define QM_CORE_SIGNAL_COLORIMETRY_REC601 3u /* line count not given */
#define QM_CORE_SIGNAL_COLORIMETRY_REC601_525 4u
#define QM_CORE_SIGNAL_COLORIMETRY_REC601_625 5u

#define QM_CORE_SIGNAL_RANGE_UNSPECIFIED 0u
#define QM_CORE_SIGNAL_RANGE_NARROW 1u
#define QM_CORE_SIGNAL_RANGE_FULL 2u

/* Where a description travels as one 64-bit argument, the transfer is its low word and the
 * colorimetry its high word; the range travels as a separate argument. Results come back as this
 * record, which the platform's calling convention returns in the same two registers. */
typedef struct QMCoreSignalDescription {
    uint32_t transfer;
    uint32_t colorimetry;
    uint32_t range;
} QMCoreSignalDescription;

/* ---- Signal receipt ------------------------------------------------------------------------ */

/* Provenance codes (QMSignalProvenance): where a description came from. */
#define QM_CORE_SIGNAL_PROVENANCE_NONE 0u
#define QM_CORE_SIGNAL_PROVENANCE_BUFFER_TAGS 1u
#define QM_CORE_SIGNAL_PROVENANCE_TAGGED_MODE_DEFAULT 2u /* buffer tags restating a mode default */
#define QM_CORE_SIGNAL_PROVENANCE_DISPLAY_MODE 3u        /* the DeckLink display mode */
#define QM_CORE_SIGNAL_PROVENANCE_RASTER_DEFAULT 4u
#define QM_CORE_SIGNAL_PROVENANCE_FRAME_VPID 5u
#define QM_CORE_SIGNAL_PROVENANCE_HDMI_INFOFRAME 6u
#define QM_CORE_SIGNAL_PROVENANCE_AJA_REGISTER_HDMI 7u
#define QM_CORE_SIGNAL_PROVENANCE_AJA_REGISTER_SDI_VPID 8u
#define QM_CORE_SIGNAL_PROVENANCE_NORMATIVE_SDR 9u
#define QM_CORE_SIGNAL_PROVENANCE_OPERATOR_INTERPRETATION 10u
#define QM_CORE_SIGNAL_PROVENANCE_PROCESSED_REC709 11u
#define QM_CORE_SIGNAL_PROVENANCE_AJA_REGISTER_CONFIRMED 12u
#define QM_CORE_SIGNAL_PROVENANCE_ASSUMED_SDR 13u
#define QM_CORE_SIGNAL_PROVENANCE_OPERATOR_DEFAULT 14u

#define QM_CORE_SIGNAL_DISPOSITION_NONE 0u
#define QM_CORE_SIGNAL_DISPOSITION_PRESERVED 1u
#define QM_CORE_SIGNAL_DISPOSITION_PROCESSED_REC709 2u

/* Reasons why an observed signal was judged invalid. */
#define QM_CORE_SIGNAL_INVALID_MALFORMED 1u
#define QM_CORE_SIGNAL_INVALID_CONFLICT 2u

/* The operator's setting for declaring output colour from AJA input register colour. */
#define QM_CORE_SIGNAL_REGISTER_DECLARATION_NOT_STAMPED 0u
#define QM_CORE_SIGNAL_REGISTER_DECLARATION_ON 1u
#define QM_CORE_SIGNAL_REGISTER_DECLARATION_OFF 2u

typedef struct QMCoreSignalReceipt {
    uint32_t sourceTransfer;
    uint32_t sourceColorimetry;
    uint32_t sourceRange;
    uint32_t effectiveTransfer;
    uint32_t effectiveColorimetry;
    uint32_t effectiveRange;
    uint32_t sourceProvenance;
    uint32_t effectiveProvenance;
    uint32_t declarationProvenance; /* 0, 10 operator interpretation, 14 operator default */
    uint32_t pixelDisposition;
    uint32_t frameExact;          /* the evidence is bound to this very frame */
    uint32_t valid;               /* the receipt carries a usable description */
    uint32_t observedInvalid;     /* 0, or the invalid reason */
    uint32_t registerDeclaration; /* the register declaration setting as stamped */
} QMCoreSignalReceipt;

/* A receipt that may be absent: present is 0 (and the receipt all zero) when there is none. */
typedef struct QMCoreOptionalSignalReceipt {
    QMCoreSignalReceipt receipt;
    uint32_t present;
    uint32_t reserved;
} QMCoreOptionalSignalReceipt;

/* The accumulated frame-attached receipt and whether the new evidence was consistent with it. */
typedef struct QMCoreSignalAccumulation {
    QMCoreSignalReceipt receipt;
    uint32_t consistent;
    uint32_t reserved;
} QMCoreSignalAccumulation;

/* Signal interpretation codes (the operator's choice). */
#define QM_CORE_SIGNAL_INTERPRETATION_AUTO 0u
#define QM_CORE_SIGNAL_INTERPRETATION_REC709_SDR 1u
#define QM_CORE_SIGNAL_INTERPRETATION_REC2020_HLG 2u
#define QM_CORE_SIGNAL_INTERPRETATION_REC2020_PQ 3u
#define QM_CORE_SIGNAL_INTERPRETATION_REC601_525_SDR 4u
#define QM_CORE_SIGNAL_INTERPRETATION_REC601_625_SDR 5u

/* Register colour output verdicts. */
#define QM_CORE_SIGNAL_REGISTER_VERDICT_RELAYABLE 0u
#define QM_CORE_SIGNAL_REGISTER_VERDICT_OPERATOR_INTERPRETATION 1u
#define QM_CORE_SIGNAL_REGISTER_VERDICT_PROCESSED_REC709 2u
#define QM_CORE_SIGNAL_REGISTER_VERDICT_OPERATOR_DEFAULT 3u
#define QM_CORE_SIGNAL_REGISTER_VERDICT_UNAUTHORIZED 4u
#define QM_CORE_SIGNAL_REGISTER_VERDICT_DISABLED 5u

/* Refusal tokens: 1 "[SDI_OUTPUT_REGISTER_DECLARATION_DISABLED]",
 * 2 "[SDI_OUTPUT_REGISTER_DECLARATION_UNAUTHORIZED]", 3 "[SDI_OUTPUT_COLORSPACE_RASTER_MISMATCH]",
 * 4 "[SDI_OUTPUT_DEFAULT_COLORSPACE_RASTER_MISMATCH]". */
#define QM_CORE_SIGNAL_TOKEN_NONE 0u
#define QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_DISABLED 1u
#define QM_CORE_SIGNAL_TOKEN_REGISTER_DECLARATION_UNAUTHORIZED 2u
#define QM_CORE_SIGNAL_TOKEN_COLORSPACE_RASTER_MISMATCH 3u
#define QM_CORE_SIGNAL_TOKEN_DEFAULT_COLORSPACE_RASTER_MISMATCH 4u

/* Presented declaration origins. */
#define QM_CORE_SIGNAL_ORIGIN_SIGNAL 0u
#define QM_CORE_SIGNAL_ORIGIN_ASSUMED_SDR 1u
#define QM_CORE_SIGNAL_ORIGIN_DEFAULT_DIFFERS 2u
#define QM_CORE_SIGNAL_ORIGIN_DEFAULT_OVER_REGISTER 3u
#define QM_CORE_SIGNAL_ORIGIN_OPERATOR_INTERPRETATION 4u
#define QM_CORE_SIGNAL_ORIGIN_REGISTER_DECLARATION_OFF 5u

/* AJA register monitoring basis (RegisterEstimateBasis). */
#define QM_CORE_SIGNAL_MONITORING_BASIS_NONE 0u
#define QM_CORE_SIGNAL_MONITORING_BASIS_DECLARED_REGISTER 1u
#define QM_CORE_SIGNAL_MONITORING_BASIS_ASSUMED_STANDARD 2u

/* Receipt constructors. preserved: source = effective = the description, valid when the
 * provenance is not 0. observed_invalid: no axes, frame-exact, not valid, reason at least 1.
 * normative_sdr_for_raster: the SDR receipt of a standard raster size, all zero for any other. */
QMCoreSignalReceipt qm_core_signal_preserved_receipt(uint64_t description, uint32_t range,
                                                     uint32_t provenance, qm_core_bool frameExact);
QMCoreSignalReceipt qm_core_signal_observed_invalid_receipt(uint32_t provenance, uint32_t reason);
QMCoreSignalReceipt qm_core_signal_normative_sdr_receipt_for_raster(int64_t width, int64_t height);
/* The Rec.709 SDR description (1, 1) with range 0. */
QMCoreSignalDescription qm_core_signal_rec709_sdr_description(void);

/* Receipt transformations: each returns the transformed receipt (the all-zero receipt for a null
 * pointer). */
QMCoreSignalReceipt qm_core_signal_apply_interpretation(const QMCoreSignalReceipt* receipt,
                                                        uint32_t interpretation);
QMCoreSignalReceipt qm_core_signal_apply_default_interpretation(const QMCoreSignalReceipt* receipt,
                                                                uint32_t defaultInterpretation);
QMCoreSignalReceipt qm_core_signal_presented_receipt(const QMCoreSignalReceipt* receipt,
                                                     uint32_t interpretation, uint32_t defaultInterpretation,
                                                     uint32_t registerDeclaration);
QMCoreSignalReceipt qm_core_signal_stamp_program_out(const QMCoreSignalReceipt* receipt,
                                                     qm_core_bool interpretationApplied,
                                                     uint32_t defaultInterpretation,
                                                     uint32_t registerDeclaration);
QMCoreSignalReceipt qm_core_signal_assume_sdr_color_contract(const QMCoreSignalReceipt* receipt,
                                                             qm_core_bool keepSourceTransferUnspecified);
QMCoreSignalReceipt qm_core_signal_receipt_for_preserved_pixels(const QMCoreSignalReceipt* receipt);
QMCoreSignalReceipt qm_core_signal_receipt_for_processed_rec709_pixels(const QMCoreSignalReceipt* receipt);
/* Folds one packet's receipt into the frame's accumulated receipt; consistent 0 when it does not
 * agree (a null pointer gives an all-zero answer). */
QMCoreSignalAccumulation qm_core_signal_accumulate_frame_attached(const QMCoreSignalReceipt* newReceipt,
                                                                  const QMCoreSignalReceipt* accumulated);

/* Predicates on a receipt (false for a null pointer). */
qm_core_bool qm_core_signal_has_declared_color_authority(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_has_operator_declaration_authority(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_permits_rec709_processing(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_receipt_is_observed_invalid(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_receipt_has_unbound_color_evidence(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_receipt_accepts_output_default(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_receipts_share_source_contract(const QMCoreSignalReceipt* first,
                                                           const QMCoreSignalReceipt* second);
qm_core_bool qm_core_signal_default_axes_conflict(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_default_601_requires_raster_match(const QMCoreSignalReceipt* receipt,
                                                              int64_t width, int64_t height);

/* Classifiers on a receipt (0 for a null pointer). */
uint32_t qm_core_signal_default_601_raster_mismatch_token(const QMCoreSignalReceipt* receipt, int64_t width,
                                                          int64_t height);
uint32_t qm_core_signal_register_color_output_policy(const QMCoreSignalReceipt* receipt);
uint32_t qm_core_signal_register_refusal_token(const QMCoreSignalReceipt* receipt);
qm_core_bool qm_core_signal_register_verdict_allows_relay(uint32_t verdict);
uint32_t qm_core_signal_presented_declaration_origin(const QMCoreSignalReceipt* receipt,
                                                     uint64_t presentedDescription);
uint32_t qm_core_signal_aja_register_monitoring_basis(const QMCoreSignalReceipt* receipt);
/* The source description as it may be presented as observed: derived axes read as 0. */
QMCoreSignalDescription qm_core_signal_observed_axes_for_presentation(const QMCoreSignalReceipt* receipt);

/* Small classifiers of codes. */
qm_core_bool qm_core_signal_provenance_is_aja_register_color(uint32_t provenance);
qm_core_bool qm_core_signal_colorimetry_is_raster_or_mode_derived(uint32_t provenance);
qm_core_bool qm_core_signal_declaration_origin_is_assumption(uint32_t origin);
qm_core_bool qm_core_signal_desc_has_any_known_axis(uint64_t description, uint32_t range);
/* The policy capability bits: always 3. */
uint32_t qm_core_signal_policy_flags(void);

/* ---- Colour contract of a pixel buffer (qm_core_cv_) ----------------------------------------- */

/* Colour space name codes of the buffer (cgColorSpace). */
#define QM_CORE_CV_NAME_NONE 0
#define QM_CORE_CV_NAME_ITUR_709 1
#define QM_CORE_CV_NAME_ITUR_2020 2
#define QM_CORE_CV_NAME_ITUR_2100_PQ 3
#define QM_CORE_CV_NAME_ITUR_2100_HLG 4
#define QM_CORE_CV_NAME_DISPLAY_P3 5
#define QM_CORE_CV_NAME_OTHER (-1)

/* Colour primaries tag codes. */
#define QM_CORE_CV_PRIMARIES_TAG_NONE 0
#define QM_CORE_CV_PRIMARIES_TAG_ITUR_709 1
#define QM_CORE_CV_PRIMARIES_TAG_ITUR_2020 2
#define QM_CORE_CV_PRIMARIES_TAG_SMPTE_C 3
#define QM_CORE_CV_PRIMARIES_TAG_EBU_3213 4
#define QM_CORE_CV_PRIMARIES_TAG_P3_D65 5
#define QM_CORE_CV_PRIMARIES_TAG_OTHER (-1)

/* Transfer function tag codes. */
#define QM_CORE_CV_TRANSFER_TAG_NONE 0
#define QM_CORE_CV_TRANSFER_TAG_ITUR_709 1
#define QM_CORE_CV_TRANSFER_TAG_ITUR_2020 2
#define QM_CORE_CV_TRANSFER_TAG_SRGB 3
#define QM_CORE_CV_TRANSFER_TAG_PQ 4
#define QM_CORE_CV_TRANSFER_TAG_HLG 5
#define QM_CORE_CV_TRANSFER_TAG_OTHER (-1)

/* YCbCr matrix tag codes. */
#define QM_CORE_CV_MATRIX_TAG_NONE 0
#define QM_CORE_CV_MATRIX_TAG_ITUR_709 1
#define QM_CORE_CV_MATRIX_TAG_ITUR_601 2
#define QM_CORE_CV_MATRIX_TAG_ITUR_2020 3
#define QM_CORE_CV_MATRIX_TAG_OTHER (-1)

/* Pixel format classes. */
#define QM_CORE_CV_PIXEL_FORMAT_OTHER 0u
#define QM_CORE_CV_PIXEL_FORMAT_VIDEO_RANGE_420 1u
#define QM_CORE_CV_PIXEL_FORMAT_FULL_RANGE_420 2u
#define QM_CORE_CV_PIXEL_FORMAT_PACKED_422 3u

/* The colour evidence of one pixel buffer, as the frame signal contract extracts it. */
typedef struct QMCoreCVSignalInput {
    uint32_t receiptPresent;
    uint32_t receiptFieldCount;
    uint32_t receiptIsV1;
    uint32_t receiptNumbersParsed;
    int64_t receiptTransfer;
    int64_t receiptColorimetry;
    uint64_t receiptRange;
    uint64_t receiptDisposition;
    int32_t cgColorSpace;
    int32_t primaries;
    int32_t transferTag;
    int32_t matrix;
    uint32_t pixelFormatClass;
    uint32_t reserved;
} QMCoreCVSignalInput;

/* Contract codes: the raw values of the frame signal contract's enumerations. */
#define QM_CORE_CV_COLOR_SPACE_REC709 1u
#define QM_CORE_CV_COLOR_SPACE_REC601SD 2u
#define QM_CORE_CV_COLOR_SPACE_REC601SD625 3u
#define QM_CORE_CV_COLOR_SPACE_REC2020 4u
#define QM_CORE_CV_COLOR_SPACE_REC2020PQ 5u
#define QM_CORE_CV_COLOR_SPACE_REC2020HLG 6u
#define QM_CORE_CV_COLOR_SPACE_P3D65 7u

#define QM_CORE_CV_MATRIX_REC709 0u
#define QM_CORE_CV_MATRIX_REC601 1u
#define QM_CORE_CV_MATRIX_REC2020 2u
#define QM_CORE_CV_MATRIX_NONE 3u

#define QM_CORE_CV_RANGE_NARROW 0u
#define QM_CORE_CV_RANGE_FULL 1u
#define QM_CORE_CV_RANGE_UNKNOWN 2u

#define QM_CORE_CV_PRIMARIES_REC709 0u
#define QM_CORE_CV_PRIMARIES_SMPTEC 1u
#define QM_CORE_CV_PRIMARIES_EBU3213 2u
#define QM_CORE_CV_PRIMARIES_REC2020 3u
#define QM_CORE_CV_PRIMARIES_P3D65 4u
#define QM_CORE_CV_PRIMARIES_NONE 5u

#define QM_CORE_CV_TRANSFER_REC709 0u
#define QM_CORE_CV_TRANSFER_SRGB 1u
#define QM_CORE_CV_TRANSFER_PQ 2u
#define QM_CORE_CV_TRANSFER_HLG 3u

#define QM_CORE_CV_DISPOSITION_PRESERVED 1u
#define QM_CORE_CV_DISPOSITION_PROCESSED_REC709 2u

/* Breadth of a Rec.709 SDR conversion input. */
#define QM_CORE_CV_BREADTH_REC709_ONLY 0u
#define QM_CORE_CV_BREADTH_WIDENED_SDR 1u

/* No Rec.709 preview axes for a contract. */
#define QM_CORE_CV_BGRA_AXES_NONE 0xFFFFFFFFu

/* A resolved contract; all fields are 0 when resolved is 0. */
typedef struct QMCoreCVSignalContract {
    uint32_t resolved;
    uint32_t colorSpace;
    uint32_t matrix;
    uint32_t range;
    uint32_t primaries;
    uint32_t transfer;
    uint32_t disposition;
    uint32_t explicitRange; /* the range came from the receipt */
} QMCoreCVSignalContract;

/* Resolves one consistent contract from a buffer's evidence, or the unresolved contract when the
 * evidence contradicts itself, is incomplete or holds a code out of range. */
QMCoreCVSignalContract qm_core_cv_resolve(const QMCoreCVSignalInput* input);
/* The contract of an AJA register estimate (basis 1 or 2, both flags set, range 0 or 1), or the
 * unresolved contract. */
QMCoreCVSignalContract qm_core_cv_resolve_register_monitor(uint32_t basis, qm_core_bool colorimetryKnown,
                                                           uint32_t colorimetry, uint32_t range,
                                                           qm_core_bool rangeKnown);

/* Checks of a resolved contract; a null or unresolved contract fails every check that needs one
 * (the colour space name check needs one only in the widened breadth, and only when
 * contractPresent is set). A breadth of 1 is widened SDR; any other is Rec.709 only. */
qm_core_bool qm_core_cv_canonical_matrix_matches(int32_t matrixTag, const QMCoreCVSignalContract* contract);
qm_core_bool qm_core_cv_cg_color_space_matches(int32_t cgColorSpace, const QMCoreCVSignalContract* contract,
                                               qm_core_bool contractPresent, uint32_t breadth);
qm_core_bool qm_core_cv_conversion_color_space_admitted(const QMCoreCVSignalContract* contract,
                                                        uint32_t breadth);
qm_core_bool qm_core_cv_packed_yuv_matrix_matches(const QMCoreCVSignalContract* contract, uint32_t breadth);
/* The packed-YUV shader's range value: 1 for full, else 0. */
uint32_t qm_core_cv_packed_yuv_shader_value(uint32_t range);
/* Primaries x 256 + transfer of a source the Rec.709 preview converts from BGRA, or
 * QM_CORE_CV_BGRA_AXES_NONE. */
uint32_t qm_core_cv_source_bgra_axes_for_rec709_preview(const QMCoreCVSignalContract* contract);
/* Primaries of a source the Rec.709 preview converts, or QM_CORE_CV_PRIMARIES_NONE. */
uint32_t qm_core_cv_source_primaries_for_rec709_preview(const QMCoreCVSignalContract* contract);

QM_CORE_END_DECLS

#endif

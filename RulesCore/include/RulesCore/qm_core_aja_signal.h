#ifndef QM_CORE_AJA_SIGNAL_H
#define QM_CORE_AJA_SIGNAL_H
/* AJA host signal and input colour rules (module aja_host_signal): colour receipts from the HDMI
 * AVI InfoFrame (CTA-861) and from an input's VPID registers, the admission of a host frame to an
 * AJA output by its receipt, the token that explains a refused admission, and the tests for
 * preserved HDR and Rec.2020 SDR signals.
 *
 * Every function is pure: it allocates nothing, keeps nothing and may be called from any thread,
 * several at once. Records are read through the caller's pointers and never kept; a null record
 * pointer gets the function's refusal (false, 0 or the all-zero receipt). */

#include <RulesCore/qm_core_export.h>
#include <RulesCore/qm_core_signal.h>
#include <RulesCore/qm_core_vpid.h>

QM_CORE_BEGIN_DECLS

/* An AVI InfoFrame as read from the card: the header (type 0x82, version 2, length 13), the
 * checksum PB0, the data bytes PB1 to PB13 (payload[0] is PB1), three zero bytes, the payload byte
 * count (13 required) and a valid flag. */
typedef struct QMCoreHDMIAVIInfoFrame {
    uint8_t type;
    uint8_t version;
    uint8_t length;
    uint8_t checksum;
    uint8_t payload[13];
    uint8_t reserved[3];
    uint32_t payloadByteCount;
    uint32_t valid;
} QMCoreHDMIAVIInfoFrame;

/* HDMI raster kinds (hdmiRasterKind of QMCoreAJAFormatClass). */
#define QM_CORE_AJA_HDMI_RASTER_NONE 0u
#define QM_CORE_AJA_HDMI_RASTER_480I 1u
#define QM_CORE_AJA_HDMI_RASTER_480P 2u
#define QM_CORE_AJA_HDMI_RASTER_576I 3u
#define QM_CORE_AJA_HDMI_RASTER_576P 4u
#define QM_CORE_AJA_HDMI_RASTER_720P24 5u
#define QM_CORE_AJA_HDMI_RASTER_720P25 6u
#define QM_CORE_AJA_HDMI_RASTER_720P50 7u
#define QM_CORE_AJA_HDMI_RASTER_720P60 8u
#define QM_CORE_AJA_HDMI_RASTER_1080I50 9u
#define QM_CORE_AJA_HDMI_RASTER_1080I60 10u
#define QM_CORE_AJA_HDMI_RASTER_1080P24 11u
#define QM_CORE_AJA_HDMI_RASTER_1080P25 12u
#define QM_CORE_AJA_HDMI_RASTER_1080P30 13u
#define QM_CORE_AJA_HDMI_RASTER_1080P50 14u
#define QM_CORE_AJA_HDMI_RASTER_1080P60 15u

/* What the VPID registers of an SDI input prove; receipt is made from wordA by the frame VPID rule
 * when receiptMade is set. */
typedef struct QMCoreAJARegisterFacts {
    uint32_t present;
    uint32_t linkAValid;
    uint32_t linkBValid;
    uint32_t wordA;
    uint32_t wordB;
    uint32_t version1;
    uint32_t sampling422;
    uint32_t bitDepth10;
    uint32_t receiptMade;
    QMCoreSignalReceipt receipt;
} QMCoreAJARegisterFacts;

/* Host admission codes. */
#define QM_CORE_AJA_HOST_NOT_APPLICABLE 0u
#define QM_CORE_AJA_HOST_RECEIPT_NOT_VALID 1u
#define QM_CORE_AJA_HOST_NO_DECLARED_AUTHORITY 2u
#define QM_CORE_AJA_HOST_DESCRIPTION_MISSING 3u
#define QM_CORE_AJA_HOST_PIXELS_NOT_PRESERVED 4u
#define QM_CORE_AJA_HOST_SOURCE_NOT_REC709_SDR 5u
#define QM_CORE_AJA_HOST_EFFECTIVE_NOT_REC709_SDR 6u
#define QM_CORE_AJA_HOST_FULL_RANGE 7u
#define QM_CORE_AJA_HOST_REC709_SDR_REDECLARED 8u
#define QM_CORE_AJA_HOST_REC709_SDR 9u
#define QM_CORE_AJA_HOST_PROCESSED_REC709 10u
#define QM_CORE_AJA_HOST_PRESERVED_HDR 11u
#define QM_CORE_AJA_HOST_REGISTER_NOT_AUTHORIZED 12u
#define QM_CORE_AJA_HOST_REGISTER_DECLARATION_OFF 13u
#define QM_CORE_AJA_HOST_PRESERVED_REC2020_SDR 14u

/* Refusal tokens of qm_core_aja_host_failure_token; 1 to 4 are the QM_CORE_SIGNAL_TOKEN_ codes.
 * The texts: 1 "[SDI_OUTPUT_REGISTER_DECLARATION_DISABLED]",
 * 2 "[SDI_OUTPUT_REGISTER_DECLARATION_UNAUTHORIZED]", 3 "[SDI_OUTPUT_COLORSPACE_RASTER_MISMATCH]",
 * 4 "[SDI_OUTPUT_DEFAULT_COLORSPACE_RASTER_MISMATCH]", 5 "[SDI_OUTPUT_COLORSPACE_CONFLICT]",
 * 6 "[SDI_OUTPUT_COLORSPACE_UNSUPPORTED]", 7 "[SDI_OUTPUT_HDR_UNSUPPORTED]",
 * 8 "[SDI_OUTPUT_SIGNAL_PROOF_FAILED]". */
#define QM_CORE_AJA_TOKEN_COLORSPACE_CONFLICT 5u
#define QM_CORE_AJA_TOKEN_COLORSPACE_UNSUPPORTED 6u
#define QM_CORE_AJA_TOKEN_HDR_UNSUPPORTED 7u
#define QM_CORE_AJA_TOKEN_SIGNAL_PROOF_FAILED 8u

/* HDMI colour evidence. The InfoFrame decoder answers present 0 (and the all-zero receipt) unless
 * the frame is well formed, checksummed and matches the format's raster. */
QMCoreOptionalSignalReceipt qm_core_aja_decode_hdmi_avi_infoframe(const QMCoreHDMIAVIInfoFrame* infoFrame,
                                                                  const QMCoreAJAFormatClass* formatClass);
qm_core_bool qm_core_aja_hdmi_avi_vic_matches(uint32_t vic, const QMCoreAJAFormatClass* formatClass);
/* HDMI status register codes to signal codes; 0 for an unknown code. */
uint32_t qm_core_aja_colorimetry_from_hdmi(uint32_t hdmiColorimetry);
uint32_t qm_core_aja_range_from_hdmi(uint32_t hdmiRange);
uint32_t qm_core_aja_transfer_from_hdmi_eotf(uint32_t eotf);

/* Receipts of inputs without frame colour evidence: the format's normative standard, what the VPID
 * registers alone show, and register colour confirmed by stable registers. All zero for a format
 * that is neither SD nor HD/2K where the normative standard is needed. */
QMCoreSignalReceipt qm_core_aja_normative_input_receipt(const QMCoreAJAFormatClass* formatClass);
QMCoreSignalReceipt qm_core_aja_register_only_sdi_observation(const QMCoreAJARegisterFacts* facts,
                                                              const QMCoreAJAFormatClass* formatClass);
QMCoreSignalReceipt qm_core_aja_resolve_register_only_sdi(const QMCoreAJARegisterFacts* facts,
                                                          const QMCoreAJAFormatClass* formatClass,
                                                          qm_core_bool registersStable);

/* Admission of a host frame by its receipt (codes above; 0 when not applicable or null). */
uint32_t qm_core_aja_host_admission_for_receipt(const QMCoreSignalReceipt* receipt, qm_core_bool applicable);
uint32_t qm_core_aja_host_admission_for_sdi_receipt(const QMCoreSignalReceipt* receipt,
                                                    qm_core_bool applicable);
qm_core_bool qm_core_aja_host_admission_is_compatible_rec709(uint32_t admission);
qm_core_bool qm_core_aja_host_admission_is_compatible_sdi(uint32_t admission);
qm_core_bool qm_core_aja_host_receipt_is_preserved_hdr(const QMCoreSignalReceipt* receipt,
                                                       qm_core_bool applicable);
/* Transfer SDR, colorimetry Rec.2020, range unspecified or narrow. */
qm_core_bool qm_core_aja_host_signal_is_rec2020_sdr(uint64_t description, uint32_t range);
/* The token that explains a refused admission; a null receipt reads as the all-zero receipt. */
uint32_t qm_core_aja_host_failure_token(const QMCoreSignalReceipt* receipt, qm_core_bool applicable,
                                        uint32_t admission, int64_t width, int64_t height);

QM_CORE_END_DECLS

#endif

#ifndef QM_CORE_VPID_H
#define QM_CORE_VPID_H
/* SMPTE ST 352 video payload identifiers (VPID): decoding into colour codes, colour receipts from
 * DeckLink and AJA VPIDs, the trust of VPID evidence observed over a take, the stability of an AJA
 * input's VPID registers, and the refresh of the VPID written to an AJA end-to-end output.
 *
 * Every function is pure: it allocates nothing and may be called from any thread, several at once.
 * The state records (observation, stability) belong to the caller, who keeps one per source and
 * serialises its updates; functions that update one write it through the caller's pointer and also
 * return it. A null record pointer gets the function's refusal (false, 0 or an all-zero record). */

#include <RulesCore/qm_core_export.h>
#include <RulesCore/qm_core_signal.h>

QM_CORE_BEGIN_DECLS

/* The ancillary packet that carries a VPID. */
#define QM_CORE_VPID_DID 0x41u
#define QM_CORE_VPID_SDID 0x01u

/* The four payload bytes packed big-endian (byte 1 in bits 31-24). Not valid without bit 31;
 * all fields but word are then 0. transfer and colorimetry are signal description codes. */
typedef struct QMCoreVPIDDecode {
    uint32_t word;
    uint32_t valid;
    uint32_t transfer;
    uint32_t colorimetry;
    uint32_t reserved;
} QMCoreVPIDDecode;

/* The running VPID evidence of one source; receipt is the first VPID receipt accepted.
 * linkAxisProven is set by the caller when the link's own signalling confirms the colour axes. */
typedef struct QMCoreVPIDObservation {
    uint32_t authorityObserved;
    uint32_t conflicted;
    uint32_t malformed;
    uint32_t linkAxisProven;
    uint32_t dataSpaceUnknown;
    QMCoreSignalReceipt receipt;
} QMCoreVPIDObservation;

/* What an AJA video format is (flags 0/1). hdmiRasterKind is the HDMI raster code, 0 for none. */
typedef struct QMCoreAJAFormatClass {
    uint32_t known;
    uint32_t standardDefinition;
    uint32_t line525;
    uint32_t line625;
    uint32_t highDefinition;
    uint32_t dci2K;
    uint32_t uhd4K;
    uint32_t uhd8K;
    uint32_t hdmiRasterKind;
} QMCoreAJAFormatClass;

/* One reading of an AJA input's VPID registers. */
typedef struct QMCoreAJAInputVPIDRegisterTuple {
    uint32_t present;
    uint32_t linkAValid;
    uint32_t linkBValid;
    uint32_t wordA;
    uint32_t wordB;
} QMCoreAJAInputVPIDRegisterTuple;

/* The state of a register VPID stability tracker: the last sample and how many consecutive
 * samples matched it (count saturates at the largest 32-bit value). */
typedef struct QMCoreAJARegisterVPIDStability {
    uint32_t count;
    uint32_t key;
    uint64_t identity; /* the input instance the samples belong to; 0 for none */
    uint32_t hasSample;
    uint32_t linkAValid;
    uint32_t linkBValid;
    uint32_t wordA;
    uint32_t wordB;
} QMCoreAJARegisterVPIDStability;

/* The VPID last written to an AJA end-to-end output: two words compared exactly, then five flags
 * compared only as set or clear. */
typedef struct QMCoreAJAEEVPIDReceipt {
    uint32_t vpidA;
    uint32_t vpidB;
    uint32_t linkBValid;
    uint32_t sdi3G;
    uint32_t sdi3Gb;
    uint32_t sdi6G;
    uint32_t sdi12G;
} QMCoreAJAEEVPIDReceipt;

/* A VPID field for a signal code; found 0 (and field 3, unspecified) when the code has none. */
typedef struct QMCoreVPIDFieldCode {
    uint32_t field;
    uint32_t found;
} QMCoreVPIDFieldCode;

/* Decoding. Both decoders give the same result for the same four bytes. */
QMCoreVPIDDecode qm_core_vpid_decode_bytes(uint8_t byte1, uint8_t byte2, uint8_t byte3, uint8_t byte4);
QMCoreVPIDDecode qm_core_vpid_decode_word(uint32_t word);
qm_core_bool qm_core_vpid_word_is_valid(uint32_t word);
uint32_t qm_core_vpid_standard_code(uint32_t word);
/* Standards 0x85, 0x87, 0x8A, 0x96 and 0x98 carry colorimetry in byte 3 bits 4 and 7. */
qm_core_bool qm_core_vpid_standard_uses_alternate_colorimetry_bits(uint32_t standardCode);
/* The signal transfer and colorimetry codes of a word; 0 for a word that is not valid. */
uint32_t qm_core_vpid_signal_transfer(uint32_t word);
uint32_t qm_core_vpid_signal_colorimetry(uint32_t word);

/* Trust of an observation, and whether it may serve as the frame's colour authority. */
qm_core_bool qm_core_vpid_observation_is_trustworthy(const QMCoreVPIDObservation* observation);
qm_core_bool qm_core_vpid_observation_qualifies_as_color_authority(const QMCoreVPIDObservation* observation);

/* Notes one ancillary packet of a DeckLink frame in the observation (updated in place and
 * returned). Flags are only ever set here. */
QMCoreVPIDObservation qm_core_decklink_vpid_observe(QMCoreVPIDObservation* observation, uint8_t did,
                                                    uint8_t sdid, qm_core_bool payloadDecoded,
                                                    const QMCoreSignalReceipt* packetReceipt);
/* The frame-exact receipt of a DeckLink VPID packet, or the all-zero receipt. */
QMCoreSignalReceipt qm_core_decklink_vpid_receipt(qm_core_bool packetValid, uint8_t did, uint8_t sdid,
                                                  qm_core_bool packetError, uint64_t payloadLength,
                                                  uint32_t word, uint64_t rasterWidth, uint64_t rasterHeight);

/* The receipt of an AJA frame's VPID; present 0 for a word that is not valid. */
QMCoreOptionalSignalReceipt qm_core_aja_frame_vpid_signal_receipt(uint32_t word,
                                                                  const QMCoreAJAFormatClass* formatClass);
/* The description with its colorimetry replaced by Rec.601 525 or 625 for SD formats. */
QMCoreSignalDescription qm_core_aja_restore_sd_vpid_colorimetry(const QMCoreAJAFormatClass* formatClass,
                                                                uint64_t description, uint32_t range);
/* VPID fields to signal codes and back. */
uint32_t qm_core_aja_colorimetry_from_vpid_code(uint32_t colorimetryField);
uint32_t qm_core_aja_transfer_from_vpid_code(uint32_t transferField);
QMCoreVPIDFieldCode qm_core_aja_vpid_colorimetry_for_signal(uint32_t colorimetry);
QMCoreVPIDFieldCode qm_core_aja_vpid_transfer_for_signal(uint32_t transfer);

/* Register stability: note a sample or a gap (state updated in place and returned), and whether
 * the state proves the tuple stable for more than the required count of samples. */
QMCoreAJARegisterVPIDStability
qm_core_vpid_stability_note_sample(QMCoreAJARegisterVPIDStability* state, uint64_t identity,
                                   const QMCoreAJAInputVPIDRegisterTuple* tuple, uint32_t key);
QMCoreAJARegisterVPIDStability qm_core_vpid_stability_note_gap(QMCoreAJARegisterVPIDStability* state);
qm_core_bool qm_core_vpid_stability_is_stable(const QMCoreAJARegisterVPIDStability* state, uint64_t identity,
                                              const QMCoreAJAInputVPIDRegisterTuple* tuple,
                                              uint32_t requiredCount);

/* End-to-end output VPID: whether it must be written again, and whether a refresh runs now. */
qm_core_bool qm_core_aja_ee_vpid_needs_refresh(qm_core_bool previousExists,
                                               const QMCoreAJAEEVPIDReceipt* previous,
                                               const QMCoreAJAEEVPIDReceipt* current);
qm_core_bool qm_core_aja_ee_vpid_refresh_should_run(qm_core_bool forced, int64_t now, int64_t due);

QM_CORE_END_DECLS

#endif

#ifndef QM_CORE_OUTPUT_RULES_H
#define QM_CORE_OUTPUT_RULES_H
/* Small independent decisions of the output and analysis side: the kind of an ancillary packet, the
 * black-hold gate of the program output, output geometry admission, the end-of-file drain of clip
 * playout, program-out PCM audio rules, reference (genlock) status, and the EBU R 103 scope rules.
 *
 * Pure functions: they allocate nothing, keep nothing, and may be called from any thread at any time.
 * Every pointer argument is used only during the call and stays owned by the caller. */

#include <RulesCore/qm_core_export.h>
#include <RulesCore/qm_core_timecode.h>

QM_CORE_BEGIN_DECLS

/* Ancillary packet kinds, by DID and SDID. */
#define QM_CORE_ANC_PACKET_OTHER 0
#define QM_CORE_ANC_PACKET_CEA708_CDP 1
#define QM_CORE_ANC_PACKET_CEA608 2
#define QM_CORE_ANC_PACKET_AFD 3
#define QM_CORE_ANC_PACKET_VPID 4
#define QM_CORE_ANC_PACKET_RP214_KLV 5
#define QM_CORE_ANC_PACKET_SDI_RECORD_FLAG 6
#define QM_CORE_ANC_PACKET_ATC 7
#define QM_CORE_ANC_PACKET_USER_APPLICATION 8

/* The kind of a packet; 0 for any packet not listed. */
uint32_t qm_core_anc_packet_kind(uint32_t did, uint32_t sdid);

/* Black-hold actions. */
#define QM_CORE_BLACK_HOLD_PASS 0
#define QM_CORE_BLACK_HOLD_START 1
#define QM_CORE_BLACK_HOLD_KEEP 2
#define QM_CORE_BLACK_HOLD_RECOVER 3

typedef struct QMCoreBlackHoldDecision {
    uint32_t held;
    uint32_t action;
} QMCoreBlackHoldDecision;

typedef struct QMCoreBlackHoldRecovery {
    uint32_t held;
    uint32_t released;
} QMCoreBlackHoldRecovery;

/* The gate's next flag and action for one evaluation: a bad signal holds black; a good signal while
 * held asks for a recovery, and only a recovery releases the hold. */
QMCoreBlackHoldDecision qm_core_black_hold_evaluate(qm_core_bool held, qm_core_bool signal_exact_enough);

/* After a recovery: a held gate is released only when the recovery succeeded and was verified. */
QMCoreBlackHoldRecovery qm_core_black_hold_note_recovery(qm_core_bool held, qm_core_bool recovery_succeeded,
                                                         qm_core_bool recovery_verified);

/* Output geometry admission (0/1 each). interlaced: the scan code was 2. */
typedef struct QMCoreOutputGeometryAdmission {
    uint32_t rotationAdmitted;
    uint32_t scaleAdmitted;
    uint32_t interlaced;
} QMCoreOutputGeometryAdmission;

/* Rotation: 0 to 3 quarter turns, only 0 or 2 on an interlaced output. Scale: finite and above 0,
 * exactly 1 on an interlaced output. Scan 2 is interlaced, anything else progressive. */
QMCoreOutputGeometryAdmission qm_core_output_geometry_admission(uint32_t quarter_turns, int32_t scan,
                                                                double scale);

/* What the playout loop observed at the end of a clip. */
typedef struct QMPlayoutDrainObservation {
    uint64_t processed;          /* frames the output has processed */
    uint64_t expected;           /* frames that must be processed before the clip counts as drained */
    uint64_t dropsNow;           /* the output's dropped-frame count now */
    uint64_t dropsAtWindowStart; /* the drop count when the drain window began */
    uint32_t statusRead;         /* 0/1: the output status could be read */
    uint32_t bufferLevel;        /* frames still queued in the output */
    uint32_t waited;             /* 0/1: the loop has already waited for an output vertical interrupt */
    int32_t attempt;             /* waits so far */
    int32_t attemptLimit;        /* the most waits allowed */
} QMPlayoutDrainObservation;

/* Drain steps. */
#define QM_CORE_PLAYOUT_DRAIN_WAIT 0
#define QM_CORE_PLAYOUT_DRAIN_DRAINED 1
#define QM_CORE_PLAYOUT_DRAIN_GIVE_UP 2

typedef struct QMCorePlayoutDrainStep {
    uint32_t step;
    uint32_t drained;
} QMCorePlayoutDrainStep;

/* The next drain step; drained is 1 only with step DRAINED. A null observation gives up. */
QMCorePlayoutDrainStep qm_core_playout_drain_step(const QMPlayoutDrainObservation* observation);

/* Frames dropped since the drain window began; 0 when the count went down, and for null. */
uint64_t qm_core_playout_drain_window_drops(const QMPlayoutDrainObservation* observation);

typedef struct QMCorePlayoutTerminalLabels {
    uint32_t reachedEnd;
    uint32_t cleanEnd;
} QMCorePlayoutTerminalLabels;

/* The end of a clip: reached when drained, clean when drained without a fault. */
QMCorePlayoutTerminalLabels qm_core_playout_terminal_labels(qm_core_bool drained, qm_core_bool fault_seen);

/* Whether the processed PCM audio timeline survives a colour reconfiguration: all six must hold. */
qm_core_bool qm_core_program_out_pcm_color_reconfigure_preserves(qm_core_bool timeline_active,
                                                                 qm_core_bool channel_arrangement_unchanged,
                                                                 qm_core_bool sample_rate_unchanged,
                                                                 qm_core_bool video_formats_unchanged,
                                                                 qm_core_bool audio_intent_unchanged,
                                                                 qm_core_bool pcm_mode);

/* PCM transfer actions. */
#define QM_CORE_PCM_TRANSFER_FRAME 0
#define QM_CORE_PCM_TRANSFER_SKIP 1
#define QM_CORE_PCM_TRANSFER_RECOVER 2

/* Transfer when exactly the required samples are prepared, skip the frame when more are, recover when
 * fewer are or when the timing is not explicit or samples are unavailable. */
uint32_t qm_core_program_out_pcm_transfer_action(qm_core_bool timing_explicit, qm_core_bool samples_available,
                                                 uint32_t prepared_samples, uint32_t required_samples);

/* What a device reports about its reference input. referenceInput: 0 none, 1 present, 2 unknown;
 * readSucceeded: 0/1; source: 0 external with lock reporting, 1 external without, 2 follows an input,
 * 3 internal clock, 4 network; lock: 0 not locked, 1 locked, 2 not reported; signal: 0 none,
 * 1 present, 2 unknown; reserved: 0. */
typedef struct QMCoreReferenceObservation {
    uint32_t referenceInput;
    uint32_t readSucceeded;
    uint32_t source;
    uint32_t lock;
    uint32_t signal;
    uint32_t reserved;
} QMCoreReferenceObservation;

/* Reference status codes. */
#define QM_CORE_REFERENCE_UNKNOWN 0
#define QM_CORE_REFERENCE_NONE 1
#define QM_CORE_REFERENCE_INTERNAL 2
#define QM_CORE_REFERENCE_FOLLOWS_INPUT 3
#define QM_CORE_REFERENCE_NETWORK 4
#define QM_CORE_REFERENCE_EXTERNAL_NO_SIGNAL 5
#define QM_CORE_REFERENCE_EXTERNAL_SELECTED 6
#define QM_CORE_REFERENCE_NOT_LOCKED 7
#define QM_CORE_REFERENCE_LOCKED 8

/* The status code of an observation; UNKNOWN for a null or inconsistent observation. */
uint32_t qm_core_reference_status_classify(const QMCoreReferenceObservation* observation);

/* Whether out-of-gamut samples exceed threshold_per_mille of the measured ones (exact). False for no
 * measured samples, more out-of-gamut than measured samples, or a threshold above 1000. */
qm_core_bool qm_core_scope_gamut_warning(uint64_t out_of_gamut_samples, uint64_t measured_samples,
                                         uint32_t threshold_per_mille);

/* Whether a scope measurement accepts a colour space code: the known codes 1 to 7. */
qm_core_bool qm_core_scope_measurement_accepts(uint32_t color_space);

/* The R 103 active area in pixels. */
typedef struct QMCoreScopeR103ActiveArea {
    uint32_t x;
    uint32_t y;
    uint32_t width;
    uint32_t height;
} QMCoreScopeR103ActiveArea;

/* The active area of a raster: 720 x 576 and rasters of at least 1280 x 720. False (area untouched)
 * for any other raster and a null area. The scan code is not used. */
qm_core_bool qm_core_scope_r103_active_area(uint32_t width, uint32_t height, int32_t scan,
                                            QMCoreScopeR103ActiveArea* area);

/* Whether a clean aperture is declared: a positive finite aperture inside the buffer, offsets finite
 * and keeping it inside. */
qm_core_bool qm_core_scope_r103_aperture_declared(double aperture_width, double aperture_height,
                                                  double horizontal_offset, double vertical_offset,
                                                  double buffer_width, double buffer_height);

/* R 103 claim status. */
#define QM_CORE_SCOPE_R103_SCAN_UNKNOWN 0
#define QM_CORE_SCOPE_R103_APPLIES 1
#define QM_CORE_SCOPE_R103_SD_AREA_UNKNOWN 2

/* The claim status of a raster with a field-structure scan code; the aperture flag is not used. */
uint32_t qm_core_scope_r103_claim_status(int32_t scan, uint32_t width, uint32_t height,
                                         qm_core_bool aperture_declared);

/* Lines per field step of a field-structure scan code: 1 progressive and PsF, 2 interlaced, else 0. */
uint32_t qm_core_scope_r103_field_step(int32_t scan);

QM_CORE_END_DECLS

#endif

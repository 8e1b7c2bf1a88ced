#ifndef QM_CORE_AJA_TRANSPORT_H
#define QM_CORE_AJA_TRANSPORT_H
/* Start-up and transport decisions of the capture card inputs: the cold-start format settle gate,
 * the input format settle gate, the transport recovery gate, start-up tickets, format receipt
 * admission and the decision after each DMA transfer.
 *
 * The gates keep their state in small records that the caller owns, passes in and stores back; the
 * functions keep nothing. Pure functions: they allocate nothing and may be called from any thread at
 * any time. Pointer arguments are used only during the call. Times are monotonic milliseconds. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* NTV2InputSource codes: 0 to 12 are inputs, 13 means none. */
#define QM_CORE_NTV2_INPUT_SOURCE_LAST_INPUT 12
#define QM_CORE_NTV2_INPUT_SOURCE_NONE 13

/* NTV2VideoFormat code 0: no format. */
#define QM_CORE_NTV2_VIDEO_FORMAT_NONE 0

/* What the card proves about the input format. status 1: the card reports the format with authority;
 * sourceValid: source lies in 0 to 12; interlaced, progressive, confirmed: signal evidence masks (all 0:
 * no signal); reserved: 0. */
typedef struct QMCoreAJAInputFormatAuthority {
    uint32_t status;
    uint32_t source;
    uint32_t sourceValid;
    uint32_t format;
    uint32_t interlaced;
    uint32_t progressive;
    uint32_t confirmed;
    uint32_t reserved;
} QMCoreAJAInputFormatAuthority;

/* Cold-start gate state. source/format: the candidate (13/0 none); prepared: the capture path was
 * prepared for it (0/1); consecutive: exact observations after a vertical interrupt. */
typedef struct QMCoreAJAColdStart {
    int64_t startedAt;
    uint32_t source;
    uint32_t format;
    uint32_t prepared;
    uint32_t consecutive;
} QMCoreAJAColdStart;

typedef struct QMCoreAJAColdStartResult {
    QMCoreAJAColdStart state;
    uint32_t action;
    uint32_t source;
    uint32_t format;
    uint32_t flag;
} QMCoreAJAColdStartResult;

/* Cold-start events. */
#define QM_CORE_AJA_COLD_START_BEGIN 0
#define QM_CORE_AJA_COLD_START_OBSERVE 1
#define QM_CORE_AJA_COLD_START_NOTE_PREPARED 2
#define QM_CORE_AJA_COLD_START_INVALIDATE_PREPARED 3
#define QM_CORE_AJA_COLD_START_VERTICAL_INTERRUPT_FAILURE 4
#define QM_CORE_AJA_COLD_START_DEADLINE 5

/* Cold-start actions. */
#define QM_CORE_AJA_COLD_START_ACTION_WAIT 0
#define QM_CORE_AJA_COLD_START_ACTION_NEW_CANDIDATE 1
#define QM_CORE_AJA_COLD_START_ACTION_SETTLED 2
#define QM_CORE_AJA_COLD_START_ACTION_DEADLINE 3

/* Input format settle gate state. Cleared pairs are source 13 and format 0; startedAt -1: none. */
typedef struct QMCoreAJAInputFormatSettle {
    uint32_t settling;
    uint32_t configurationDirty;
    uint32_t candidateSource;
    uint32_t candidateFormat;
    uint32_t preparedSource;
    uint32_t preparedFormat;
    uint32_t consecutive;
    uint32_t reserved;
    int64_t startedAt;
} QMCoreAJAInputFormatSettle;

typedef struct QMCoreAJAFormatSettleResult {
    QMCoreAJAInputFormatSettle state;
    uint32_t action;
    uint32_t source;
    uint32_t format;
    uint32_t reserved;
} QMCoreAJAFormatSettleResult;

/* Settle events. */
#define QM_CORE_AJA_SETTLE_OBSERVE 0
#define QM_CORE_AJA_SETTLE_OBSERVE_EXACT_FORMAT 1
#define QM_CORE_AJA_SETTLE_INVALID_SAME_TRANSFER 2
#define QM_CORE_AJA_SETTLE_HOLD_FOR_SOURCE_CHANGE 3
#define QM_CORE_AJA_SETTLE_RECONFIGURED 4
#define QM_CORE_AJA_SETTLE_CONFIGURATION_DIRTY 5

/* Settle actions. */
#define QM_CORE_AJA_SETTLE_ACTION_IDLE 0
#define QM_CORE_AJA_SETTLE_ACTION_WAIT 1
#define QM_CORE_AJA_SETTLE_ACTION_APPLY_PREPARED 2
#define QM_CORE_AJA_SETTLE_ACTION_DEADLINE 3

/* Transport recovery result. */
typedef struct QMCoreAJATransportRecovery {
    uint32_t active;
    uint32_t step;
    uint32_t restored;
    uint32_t reserved;
} QMCoreAJATransportRecovery;

/* Transport recovery events. */
#define QM_CORE_AJA_RECOVERY_LOSS_BEGAN 0
#define QM_CORE_AJA_RECOVERY_OBSERVE_SETTLE_ACTION 1
#define QM_CORE_AJA_RECOVERY_COMPLETED 2
#define QM_CORE_AJA_RECOVERY_RECONFIGURE_RESULT 3
#define QM_CORE_AJA_RECOVERY_QUERY_IDLE 4 /* restored = not active */

/* Transport recovery steps. */
#define QM_CORE_AJA_RECOVERY_STEP_NONE 0
#define QM_CORE_AJA_RECOVERY_STEP_BEGIN 1
#define QM_CORE_AJA_RECOVERY_STEP_WAIT 2
#define QM_CORE_AJA_RECOVERY_STEP_RESUME 3
#define QM_CORE_AJA_RECOVERY_STEP_RECONFIGURE 4

/* Format receipt admissions. */
#define QM_CORE_AJA_FORMAT_RECEIPT_REFUSED 0
#define QM_CORE_AJA_FORMAT_RECEIPT_EXACT 1
#define QM_CORE_AJA_FORMAT_RECEIPT_PROVISIONAL 2

/* Post-DMA actions. */
#define QM_CORE_AJA_POST_DMA_ACCEPT 0
#define QM_CORE_AJA_POST_DMA_REGISTER_FALLBACK 1
#define QM_CORE_AJA_POST_DMA_REGISTER_AUTHORITY 2
#define QM_CORE_AJA_POST_DMA_REJECT 3

/* One step of the cold-start gate (deadline 30 s after begin; settled after six consecutive exact
 * observations of the prepared candidate, each after a vertical interrupt). Reads only the first four
 * authority fields, and only for observe and note prepared (a null authority counts as no authority).
 * The new state is written to *state and returned. A null state: nothing is written and the result is
 * an empty state with action 0. */
QMCoreAJAColdStartResult qm_core_aja_cold_start(QMCoreAJAColdStart* state, uint32_t event,
                                                const QMCoreAJAInputFormatAuthority* authority,
                                                qm_core_bool separated_by_vertical_interrupt, int64_t now);

/* One step of the input format settle gate (window 30 s; a new format must be seen six times in a row).
 * The new state is written to *state and returned. A null authority counts as no signal; a null state:
 * nothing is written and the result is an idle state with action 1. */
QMCoreAJAFormatSettleResult qm_core_aja_format_settle(QMCoreAJAInputFormatSettle* state, uint32_t event,
                                                      const QMCoreAJAInputFormatAuthority* authority,
                                                      uint32_t configured_source, uint32_t configured_format,
                                                      int64_t now);

/* Whether the authority has an exact format: status 1 and a format. False for null. */
qm_core_bool qm_core_aja_input_authority_has_exact_format(const QMCoreAJAInputFormatAuthority* authority);

/* Whether the authority shows any signal: one of the three masks is not 0. False for null. */
qm_core_bool qm_core_aja_input_authority_signal_present(const QMCoreAJAInputFormatAuthority* authority);

/* The admission of an output format receipt: exact, else provisional, else refused. */
uint32_t qm_core_aja_format_receipt_admission(qm_core_bool exact, qm_core_bool provisional);

/* Whether an admission lets the format be used: any admission but refused. */
qm_core_bool qm_core_aja_format_receipt_admission_is_exact_enough(uint32_t admission);

/* Whether a capture format authority still holds: a non-zero exact generation equal to the current one,
 * not invalidated. */
qm_core_bool qm_core_aja_capture_format_authority_is_current(uint64_t authority_generation,
                                                             qm_core_bool authority_exact,
                                                             uint64_t current_generation,
                                                             qm_core_bool invalidated);

/* Whether the capture loop may transfer: no transport recovery active and no dirty configuration. */
qm_core_bool qm_core_aja_capture_loop_allows_transport_io(qm_core_bool recovery_active,
                                                          qm_core_bool configuration_dirty);

/* The committed form of a start-up ticket: bit 63 set. */
uint64_t qm_core_aja_startup_commit_ticket(uint64_t ticket);

/* Whether the current ticket word is the expected ticket, committed or not; never for ticket 0. */
qm_core_bool qm_core_aja_startup_ticket_matches(uint64_t current_ticket_word, uint64_t expected_ticket);

/* The action after a DMA transfer from the same-transfer authority kind and format, its two proof
 * flags and the configured format. */
uint32_t qm_core_aja_post_dma_action(uint32_t authority_kind, uint32_t authority_format, qm_core_bool flag_a,
                                     qm_core_bool flag_b, uint32_t configured_format);

/* One step of the transport recovery gate. */
QMCoreAJATransportRecovery qm_core_aja_transport_recovery(qm_core_bool active, uint32_t event,
                                                          uint32_t detail);

QM_CORE_END_DECLS

#endif

#ifndef QM_CORE_DISK_GUARD_H
#define QM_CORE_DISK_GUARD_H
/* Disk guard arithmetic (how much recording time is left, how much to hold in reserve, which warning
 * stage to show, when a take must be finalized) and the movie writers' path rules (which conversion
 * path to try next, which direct-path failures to remember, small file and drop rules).
 *
 * Pure functions: they allocate nothing, keep nothing, and may be called from any thread at any time.
 * Every pointer argument is read only during the call and stays owned by the caller. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* Status of an optional disk guard number. The value is 0 whenever the status is not VALUE. */
#define QM_CORE_DISK_GUARD_STATUS_NONE 0    /* no value (unknown) */
#define QM_CORE_DISK_GUARD_STATUS_VALUE 1   /* the value is valid */
#define QM_CORE_DISK_GUARD_STATUS_INVALID 2 /* the input was invalid */

typedef struct QMCoreDiskGuardInt64Result {
    int64_t value;
    uint8_t status;
} QMCoreDiskGuardInt64Result;

typedef struct QMCoreDiskGuardDoubleResult {
    double value;
    uint8_t status;
} QMCoreDiskGuardDoubleResult;

/* Warning stages. */
#define QM_CORE_DISK_GUARD_STAGE_NORMAL 0
#define QM_CORE_DISK_GUARD_STAGE_CAUTION 1
#define QM_CORE_DISK_GUARD_STAGE_DANGER 2

/* The reserve floor (256 MiB), the reserve share of free space (1/200), the reserve in time (90 s of
 * writing) and the finalize floors (512 MiB free, or 90 s left). */
#define QM_CORE_DISK_GUARD_RESERVE_FLOOR_BYTES INT64_C(268435456)
#define QM_CORE_DISK_GUARD_RESERVE_FREE_DIVISOR 200
#define QM_CORE_DISK_GUARD_RESERVE_SECONDS 90.0
#define QM_CORE_DISK_GUARD_FINALIZE_FREE_BYTES UINT64_C(536870912)
#define QM_CORE_DISK_GUARD_FINALIZE_SECONDS 90.0

/* Bytes to hold in reserve for free bytes and a demand in bytes per second. Status INVALID for a NaN,
 * infinite or negative (other than -0) demand, or when 90 s of demand does not fit a signed 64-bit
 * count; else VALUE. */
QMCoreDiskGuardInt64Result qm_core_disk_guard_reserve(int64_t free_bytes, double demand_bytes_per_second);

/* Recording seconds left above the reserve. INVALID as for the reserve; NONE when the free bytes are
 * unknown or negative or the demand is 0; else VALUE. */
QMCoreDiskGuardDoubleResult qm_core_disk_guard_remaining(int64_t free_bytes, qm_core_bool free_bytes_known,
                                                         double demand_bytes_per_second);

/* Recording seconds left above a given reserve. INVALID for a NaN or infinite demand; NONE for negative
 * free bytes or a demand of 0 or less; else VALUE. */
QMCoreDiskGuardDoubleResult qm_core_disk_guard_remaining_with_reserve(int64_t free_bytes,
                                                                      int64_t reserve_bytes,
                                                                      double demand_bytes_per_second);

/* The warning stage for the remaining time, with hysteresis on the previous stage. Unknown, NaN or
 * infinite remaining time gives NORMAL. */
uint8_t qm_core_disk_guard_stage(uint8_t previous_stage, qm_core_bool remaining_known,
                                 double remaining_seconds);

/* Whether a running take must be finalized now: known free bytes below 512 MiB (compared unsigned),
 * or known remaining time below 90 s. */
qm_core_bool qm_core_disk_guard_should_finalize(qm_core_bool remaining_known, uint64_t free_bytes,
                                                qm_core_bool free_bytes_known, double remaining_seconds);

/* As above with caller-given limits: 0 <= free < byte limit, or 0 <= remaining < seconds limit. */
qm_core_bool qm_core_disk_guard_finalize_with_limits(int64_t free_bytes, int64_t free_bytes_limit,
                                                     double remaining_seconds, double seconds_limit);

/* A measured write rate (MB/s) when it can be trusted over the estimate: status VALUE with the measured
 * rate, else NONE with 0. */
QMCoreDiskGuardDoubleResult qm_core_disk_guard_trusted_measured(double measured, double estimated,
                                                                double overlap);

/* Writer path codes. Without resize: 1 "vt", 2 "direct-v210", 3 "metal"; with resize: 1 "vt-resize",
 * 3 "metal-wide-vt-resize". A path set is a mask with bit N (value 1 << N) for path N. */
#define QM_CORE_WRITER_PATH_NONE 0
#define QM_CORE_WRITER_PATH_VT 1
#define QM_CORE_WRITER_PATH_DIRECT_V210 2
#define QM_CORE_WRITER_PATH_METAL 3

/* Transfer tag codes. */
#define QM_CORE_WRITER_TRANSFER_OTHER 0
#define QM_CORE_WRITER_TRANSFER_BT709 1
#define QM_CORE_WRITER_TRANSFER_BT2020 2

/* One UTF-8 scope key of a failed direct path; the bytes stay owned by the caller. */
typedef struct QMCoreWriterByteSlice {
    const uint8_t* bytes;
    size_t length;
} QMCoreWriterByteSlice;

/* The next resize conversion path among the available paths not yet failed. Wide: 3, then 1 (never 2);
 * otherwise 2, then 1, then 3. 0 when none is left. */
uint32_t qm_core_writer_resize_next_path(uint32_t available_paths, uint32_t failed_paths, qm_core_bool wide);

/* The next v210 path among the available paths not yet failed: 2, then 1, then 3; 0 when none is left. */
uint32_t qm_core_writer_v210_next_path(uint32_t available_paths, uint32_t failed_paths);

/* Whether a scope key (1-1024 bytes) is among the failed direct-path scopes, so the writer must convert.
 * False for a bad key or an empty, null or over-large (2^59 entries or more) list. */
qm_core_bool qm_core_writer_direct_failed_requires_conversion(const QMCoreWriterByteSlice* failed_scopes,
                                                              size_t count, const uint8_t* key,
                                                              size_t key_length);

/* Whether a scope key (1-1024 bytes) should be added to the failed direct-path scopes: true when the list
 * does not hold it (an empty list always). False for a bad key or a null or over-large non-empty list. */
qm_core_bool qm_core_writer_direct_failed_should_retain(const QMCoreWriterByteSlice* failed_scopes,
                                                        size_t count, const uint8_t* key, size_t key_length);

/* True when both codes are BT.709 or BT.2020 (they share the SDR transfer curve). */
qm_core_bool qm_core_writer_sdr_transfer_tags_equivalent(uint32_t first, uint32_t second);

/* The stray bytes a finished MOV may carry past its expected end: the excess when it is 1 to 7, else 0. */
uint32_t qm_core_writer_completed_mov_tail_bytes(uint64_t file_size, uint64_t expected_end);

/* Whether the hidden attempt file of a finished take is preserved. */
qm_core_bool qm_core_writer_should_preserve_hidden(qm_core_bool outcome_5, qm_core_bool public_growing_file,
                                                   uint64_t count, qm_core_bool outcome_4);

/* Whether a frame drop latches a writer as a broken streaming master. A drop scope of 0 concerns every
 * writer of the device. */
qm_core_bool
qm_core_writer_drop_latches_streaming_master(uint32_t drop_scope, qm_core_bool is_dropping_writer,
                                             qm_core_bool writer_required, qm_core_bool writer_streams,
                                             qm_core_bool drop_concerns_audio, qm_core_bool writer_has_audio);

QM_CORE_END_DECLS

#endif

#ifndef QM_CORE_REPORT_H
#define QM_CORE_REPORT_H
/* Shot reports written byte for byte by the rules core (ALE, CSV, FCPXML 1.10), the number and flag
 * rules that feed them and the handoff manifest, and the small Final Cut delivery rules.
 *
 * Ownership: every pointer argument is borrowed for the duration of the call only; texts, masks,
 * records and work arrays stay the caller's, and every output lands in the caller's buffer.
 * Threads: every function is pure and may be called from any thread at any time, also concurrently. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* ---- Shared document types ------------------------------------------------------------------- */

/* One entry of the text table: UTF-8 bytes, not terminated. Length 0 is empty (bytes may be null).
 * Mask tables use the same record: entry i has the length of text i, and a mask byte of 0 says the
 * byte at that position belongs to a multi-byte character or cluster; any other value marks a
 * standalone ASCII character. */
typedef struct QMCoreReportText {
    const uint8_t* bytes;
    int64_t length;
} QMCoreReportText;

#define QM_CORE_REPORT_STATUS_WRITTEN 0u
#define QM_CORE_REPORT_STATUS_BUFFER_TOO_SMALL 1u
#define QM_CORE_REPORT_STATUS_REFUSED 2u

/* Result of every document function. Status 0: total = written = bytes written. Status 1: total is
 * the size to allocate, written 0. Status 2: the input was refused, total and written 0. */
typedef struct QMCoreReportWriteResult {
    uint64_t total;
    uint64_t written;
    uint32_t status;
} QMCoreReportWriteResult;

/* ---- ALE ------------------------------------------------------------------------------------- */

/* Exclusion codes of a take in an ALE plan. */
#define QM_CORE_REPORT_ALE_WRITTEN 0
#define QM_CORE_REPORT_ALE_NO_START_OR_RECEIPT 1
#define QM_CORE_REPORT_ALE_NO_END 2

/* Text slots per take in the ALE slot index array. */
#define QM_CORE_REPORT_ALE_SLOTS_PER_TAKE 14u

/* One take of an ALE plan and document. Flags are 0 or non-zero. */
typedef struct QMCoreReportALEClip {
    double fps;
    uint32_t fps_key;
    uint32_t receipt_present;
    int64_t frame_num;
    int64_t frame_den;
    uint32_t start_present;
    uint32_t end_present;
    uint32_t is_test;
    uint32_t episode_present;
    uint32_t rehearsal;
    uint32_t circled;
    int64_t rating;
    uint32_t cdl_enabled;
    uint32_t cdl_baked;
    uint32_t composite_baked;
    uint32_t exports_cdl;
} QMCoreReportALEClip;

/* One frame-rate group, filled by the plan. */
typedef struct QMCoreReportALEGroup {
    double fps;
    uint32_t fps_key;
    uint32_t take_count;
    uint32_t original_index;
} QMCoreReportALEGroup;

typedef struct QMCoreReportALEPlanResult {
    uint32_t status; /* 0 done, 2 refused */
    uint64_t group_count;
    uint32_t any_episode;
} QMCoreReportALEPlanResult;

/* Groups the written takes by frame-rate key text, sorted by fps (stable), and marks left-out takes.
 * groups_out needs room for clip_count groups; group_of_take_out and exclusion_out one entry per
 * clip. Refusal: status 2, group count 0, no episode. */
QMCoreReportALEPlanResult qm_core_report_ale_plan(const QMCoreReportText* texts, size_t text_count,
                                                  const QMCoreReportALEClip* clips, size_t clip_count,
                                                  QMCoreReportALEGroup* groups_out,
                                                  int32_t* group_of_take_out, int32_t* exclusion_out);

/* One ALE document: the heading bytes, LF, the rows of the selected group, LF. slot_indices holds
 * 14 text indices per take. Refusal: status 2. */
QMCoreReportWriteResult qm_core_report_ale_document(const QMCoreReportText* texts, size_t text_count,
                                                    const QMCoreReportALEClip* clips, size_t clip_count,
                                                    const uint32_t* slot_indices, size_t index_count,
                                                    const int32_t* group_of_take, int32_t selected_group,
                                                    qm_core_bool with_episode, const uint8_t* heading,
                                                    size_t heading_length, uint8_t* out, size_t capacity);

/* The exclusion code of one take (never refuses). */
int32_t qm_core_report_ale_exclusion(qm_core_bool receipt_present, int64_t frame_num, int64_t frame_den,
                                     qm_core_bool start_present, qm_core_bool end_present);

/* Whether a take's CDL goes into the ASC columns; false for any unusable input. */
qm_core_bool qm_core_report_ale_exports_cdl(qm_core_bool cdl_enabled, qm_core_bool cdl_baked,
                                            const double* slope, size_t slope_count, const double* offset,
                                            size_t offset_count, const double* power, size_t power_count,
                                            double amount, double saturation);

/* ---- CSV ------------------------------------------------------------------------------------- */

/* Text indices per row in the CSV index array (one per column, the Episode column included). */
#define QM_CORE_REPORT_CSV_INDICES_PER_ROW 39u

/* One take of the CSV report. Flags are 0 or non-zero. */
typedef struct QMCoreReportCSVRow {
    uint32_t episode_present;
    uint32_t is_test;
    uint32_t rehearsal;
    uint32_t circled;
    int64_t rating;
    uint32_t cdl_enabled;
    uint32_t composite_present;
    uint32_t composite_baked;
} QMCoreReportCSVRow;

/* The CSV shot report without extra columns. Refusal: status 2. */
QMCoreReportWriteResult qm_core_report_csv_document(const QMCoreReportText* texts,
                                                    const QMCoreReportText* masks, size_t text_count,
                                                    const QMCoreReportCSVRow* rows, size_t row_count,
                                                    const uint32_t* indices, size_t index_count, uint8_t* out,
                                                    size_t capacity);

/* The CSV shot report with extra_column_count caller-defined columns: extra_indices holds the header
 * names first, then the cells of each row. Refusal: status 2. */
QMCoreReportWriteResult
qm_core_report_csv_document_extended(const QMCoreReportText* texts, const QMCoreReportText* masks,
                                     size_t text_count, const QMCoreReportCSVRow* rows, size_t row_count,
                                     const uint32_t* indices, size_t index_count,
                                     const uint32_t* extra_indices, size_t extra_column_count,
                                     size_t extra_index_count, uint8_t* out, size_t capacity);

/* ---- Value rules ----------------------------------------------------------------------------- */

/* True when x is neither infinite nor NaN. qm_core_naming_finite is the same function. */
qm_core_bool qm_core_report_finite_number(double x);
qm_core_bool qm_core_naming_finite(double x);

/* x rounded half away from zero into [low, high]; low for a non-finite x or when low > high. */
int64_t qm_core_report_bounded_integer(int64_t low, int64_t high, double x);

/* True when present, finite and 1 <= fps <= 240. */
qm_core_bool qm_core_report_valid_fps(qm_core_bool present, double fps);

/* True when present and 0 <= density <= 3 (NaN refused). */
qm_core_bool qm_core_report_valid_nd(qm_core_bool present, double density);

/* The number of codes equal to 0; 0 for a null pointer, a count of 0 or above 1,000,000. */
size_t qm_core_report_unmeasured_count(const uint32_t* codes, size_t count);

/* Journal states and status routes of the hardware verification export. */
#define QM_CORE_REPORT_ROUTE_NOT_STARTED 0u
#define QM_CORE_REPORT_ROUTE_EMPTY 1u
#define QM_CORE_REPORT_ROUTE_HAS_RECEIPTS 2u
#define QM_CORE_REPORT_ROUTE_UNREADABLE 3u

/* The state when the read succeeded and the state is known, else 3 (unreadable). */
uint32_t qm_core_report_status_route(qm_core_bool read_succeeded, uint32_t journal_state);

/* ---- Handoff manifest ------------------------------------------------------------------------ */

/* The manifest's schema version: 4 when c, else 3 when b, else 2 when a, else 1. */
uint32_t qm_core_report_manifest_schema(qm_core_bool a, qm_core_bool b, qm_core_bool c);

/* 1 when the take's own clip name is empty (use the fallback name), else 0. */
uint32_t qm_core_report_manifest_clip_name_source(uint64_t clip_name_length);

/* 1 only when all six texts are non-null, 36 bytes long, and a1 = b1, a2 = b2, a3 = b3. */
uint32_t qm_core_report_manifest_identity_match(const uint8_t* a1, size_t a1_length, const uint8_t* a2,
                                                size_t a2_length, const uint8_t* a3, size_t a3_length,
                                                const uint8_t* b1, size_t b1_length, const uint8_t* b2,
                                                size_t b2_length, const uint8_t* b3, size_t b3_length);

/* Bit i set when argument i+1 is true. */
uint32_t qm_core_report_manifest_optional_flags(qm_core_bool f1, qm_core_bool f2, qm_core_bool f3,
                                                qm_core_bool f4, qm_core_bool f5, qm_core_bool f6);
uint32_t qm_core_report_manifest_receipt_flags(qm_core_bool f1, qm_core_bool f2, qm_core_bool f3,
                                               qm_core_bool f4);

/* Which optional take keys the manifest writes (bits 0 to 6). */
uint32_t qm_core_report_manifest_take_flags(qm_core_bool fps_present, qm_core_bool timecode_usable,
                                            int64_t frame_duration_numerator,
                                            int64_t frame_duration_denominator, int64_t video_frame_count,
                                            qm_core_bool start_text_present, qm_core_bool end_text_present,
                                            int64_t end_day_offset, double fps, double duration);

/* ---- FCPXML ---------------------------------------------------------------------------------- */

/* One take of the FCPXML report. Text fields are indices into the text table; flags 0 or non-zero. */
typedef struct QMCoreReportFCPClip {
    uint32_t name;
    uint32_t src_url;
    uint32_t logical_take_id;
    uint32_t media_id;
    uint32_t episode;
    uint32_t scene;
    uint32_t shot;
    uint32_t keyword_start;
    uint32_t keyword_count;
    uint32_t marker_start;
    uint32_t marker_count;
    double duration_seconds;
    double fps;
    uint32_t fps_present;
    uint32_t is_test;
    uint32_t rehearsal;
    uint32_t circled;
    int64_t rating;
} QMCoreReportFCPClip;

typedef struct QMCoreReportFCPMarker {
    double offset_seconds;
    uint32_t label;
    uint32_t note;
} QMCoreReportFCPMarker;

typedef struct QMCoreReportRational {
    int64_t numerator;
    int64_t denominator;
} QMCoreReportRational;

/* A time value: value / timescale seconds. */
typedef struct QMCoreReportTimeValue {
    int64_t value;
    int64_t timescale;
} QMCoreReportTimeValue;

/* The FCPXML 1.10 shot report of a day: every take that is not a test clip, as an asset and an asset
 * clip of one event. format_work and format_number_work are scratch arrays of one entry per clip.
 * Refusal: status 2 (also for a document above 16 MiB or an attribute text above 64 KiB). */
QMCoreReportWriteResult
qm_core_report_fcpxml(const QMCoreReportText* texts, const QMCoreReportText* masks, size_t text_count,
                      const QMCoreReportFCPClip* clips, size_t clip_count, const uint32_t* keyword_indices,
                      size_t keyword_index_count, const QMCoreReportFCPMarker* markers, size_t marker_count,
                      const uint8_t* event_name, size_t event_name_length, QMCoreReportRational* format_work,
                      uint32_t* format_number_work, uint8_t* out, size_t capacity);

/* The frame duration of a rate; a rate that is not finite or outside 1 to 240 counts as 24. */
QMCoreReportRational qm_core_report_fcp_frame_duration(double fps);

/* seconds when above 0 and finite, else 0.04. */
double qm_core_report_fcp_safe_duration(double seconds);

/* Seconds as a time value: in frame durations when the rate is usable, else in 1/90000 s. */
QMCoreReportTimeValue qm_core_report_fcp_time(qm_core_bool fps_present, double seconds, double fps);

/* The marker offset clamped into [0, max(duration - 0.04, 0)]. */
double qm_core_report_fcp_marker_offset(double offset_seconds, double clip_duration_seconds);

#define QM_CORE_REPORT_FCP_RATING_NONE 0
#define QM_CORE_REPORT_FCP_RATING_CIRCLE 1
#define QM_CORE_REPORT_FCP_RATING_GOOD 2
#define QM_CORE_REPORT_FCP_RATING_BAD 3

/* The rating code of a take; circled wins over the rating number. */
int32_t qm_core_report_fcp_rating(qm_core_bool circled, int64_t rating);

/* ---- NLE delivery rules ---------------------------------------------------------------------- */

/* The audio of a delivered asset: one channel count per audio source, and the sample rate in Hz. */
typedef struct QMCoreNLEAudioLayout {
    const uint32_t* channel_counts;
    uint64_t source_count;
    double sample_rate;
} QMCoreNLEAudioLayout;

/* The audio attributes of an FCPXML asset element (empty without sources). Refusal: status 2. */
QMCoreReportWriteResult qm_core_nle_fcp_audio_attributes(const QMCoreNLEAudioLayout* layout, uint8_t* out,
                                                         size_t capacity);

#define QM_CORE_NLE_FCP_HOLD_NONE 0
#define QM_CORE_NLE_FCP_HOLD_NOT_INSTALLED 1
#define QM_CORE_NLE_FCP_HOLD_NOT_RUNNING 2
#define QM_CORE_NLE_FCP_HOLD_RECORDING_BLOCKS_LAUNCH 3

/* Why a delivery to Final Cut Pro waits (0: deliver now). */
int32_t qm_core_nle_fcp_hold_reason(qm_core_bool installed, qm_core_bool running,
                                    qm_core_bool launch_if_needed, qm_core_bool recording_active);

QM_CORE_END_DECLS

#endif

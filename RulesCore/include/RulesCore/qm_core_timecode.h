#ifndef QM_CORE_TIMECODE_H
#define QM_CORE_TIMECODE_H
/* Timecode arithmetic: timecode components to frame counts and back (with SMPTE drop-frame), frames
 * per day, the 1000/1001 classification of a measured frame rate and its exact frame duration, the
 * parsing and exactness test of a source timecode label, and the device timing codes (qm_core_t2_)
 * that translate rates and field structures into the codes of capture and output devices.
 *
 * Pure functions: they allocate nothing, keep nothing, and may be called from any thread at any time.
 * Every pointer argument is read only during the call and stays owned by the caller. */

#include <RulesCore/qm_core_export.h>
#include <RulesCore/qm_core_sdi.h>

QM_CORE_BEGIN_DECLS

/* Places a record field at the start of the second 64-bit result word. */
#ifdef __cplusplus
#define QM_CORE_TIMECODE_SECOND_WORD alignas(8)
#else
#define QM_CORE_TIMECODE_SECOND_WORD _Alignas(8)
#endif

/* Timecode components in one 32-bit value: hours in byte 0 (lowest), minutes in byte 1, seconds in
 * byte 2 and frames in byte 3 (highest). */
typedef uint32_t QMCoreTimecodeComponents;

#define QM_CORE_TIMECODE_COMPONENTS(hours, minutes, seconds, frames)                                         \
    ((QMCoreTimecodeComponents)(((uint32_t)(uint8_t)(hours)) | ((uint32_t)(uint8_t)(minutes) << 8) |         \
                                ((uint32_t)(uint8_t)(seconds) << 16) | ((uint32_t)(uint8_t)(frames) << 24)))

/* A source timecode label: "HH:MM:SS:FF" or "HH:MM:SS;FF" (length 11), or with a third frame digit
 * (length 12). Only the first length bytes count. */
typedef struct QMCoreTimecodeLabel {
    uint8_t bytes[12];
    uint32_t length;
} QMCoreTimecodeLabel;

/* A parsed label. dropFrame: the separator before the frames was ';'. All zero when refused. */
typedef struct QMCoreParsedTimecodeLabel {
    QMCoreTimecodeComponents components;
    qm_core_bool dropFrame;
    QM_CORE_TIMECODE_SECOND_WORD qm_core_bool exact;
} QMCoreParsedTimecodeLabel;

/* An exact frame duration: value / timescale seconds per frame. nominalRate: the nearest integer rate;
 * fractional: the rate is nominalRate * 1000/1001. All zero when invalid. */
typedef struct QMCoreFrameDuration {
    int64_t value;
    int64_t timescale;
    int32_t nominalRate;
    uint32_t valid;
    uint32_t fractional;
    uint32_t reserved;
} QMCoreFrameDuration;

/* A classified rate. All zero when invalid. */
typedef struct QMCoreNominalRate {
    uint32_t nominalRate;
    qm_core_bool fractional;
    QM_CORE_TIMECODE_SECOND_WORD qm_core_bool valid;
} QMCoreNominalRate;

/* Frames of unchanged timecode that arm the timecode-run trigger (half a second) and frames without
 * timecode that disarm it (two fifths of a second). valid and defaulted (no rate was given and 60 fps
 * was assumed) are 0/1. All zero when invalid. */
typedef struct QMCoreTimecodeRunThresholds {
    int32_t halfSecondFrames;
    int32_t twoFifthsSecondFrames;
    uint32_t valid;
    uint32_t defaulted;
} QMCoreTimecodeRunThresholds;

/* Whether a device's recorded PsF setting may serve as an output's baseline (applies, 0/1, low word),
 * and the recorded setting itself (baselinePsF, 0/1, bit 32). */
typedef struct QMCorePsFBaseline {
    uint32_t applies;
    uint32_t baselinePsF;
} QMCorePsFBaseline;

/* A capture card timecode format for a frame rate: found (0/1, low word) and the TimecodeFormat code
 * (high word, 0 when not found). */
typedef struct QMCoreAJATimecodeFormat {
    uint32_t found;
    uint32_t format;
} QMCoreAJATimecodeFormat;

/* Field-structure codes. */
#define QM_CORE_FIELD_STRUCTURE_UNSPECIFIED (-1)
#define QM_CORE_FIELD_STRUCTURE_PROGRESSIVE (-2)
#define QM_CORE_FIELD_STRUCTURE_INTERLACED (-3)
#define QM_CORE_FIELD_STRUCTURE_PSF (-4)

/* Field-dominance four-character codes of the DeckLink interface, as big-endian 32-bit values. */
#define QM_CORE_FIELD_DOMINANCE_LOWER_FIRST UINT32_C(0x6C6F7772) /* "lowr" */
#define QM_CORE_FIELD_DOMINANCE_UPPER_FIRST UINT32_C(0x75707072) /* "uppr" */
#define QM_CORE_FIELD_DOMINANCE_PROGRESSIVE UINT32_C(0x70726F67) /* "prog" */
#define QM_CORE_FIELD_DOMINANCE_PSF UINT32_C(0x70736620)         /* "psf " */

/* NTV2FrameRate codes of the capture card interface (32-bit). */
#define QM_CORE_NTV2_FRAME_RATE_NONE 0 /* no rate fits */
#define QM_CORE_NTV2_FRAME_RATE_60 1
#define QM_CORE_NTV2_FRAME_RATE_59_94 2
#define QM_CORE_NTV2_FRAME_RATE_30 3
#define QM_CORE_NTV2_FRAME_RATE_29_97 4
#define QM_CORE_NTV2_FRAME_RATE_25 5
#define QM_CORE_NTV2_FRAME_RATE_24 6
#define QM_CORE_NTV2_FRAME_RATE_23_98 7
#define QM_CORE_NTV2_FRAME_RATE_50 8
#define QM_CORE_NTV2_FRAME_RATE_48 9
#define QM_CORE_NTV2_FRAME_RATE_47_95 10
#define QM_CORE_NTV2_FRAME_RATE_120 11
#define QM_CORE_NTV2_FRAME_RATE_119_88 12
#define QM_CORE_NTV2_FRAME_RATE_15 13
#define QM_CORE_NTV2_FRAME_RATE_14_98 14

/* TimecodeFormat codes of the capture card interface (32-bit). */
#define QM_CORE_AJA_TIMECODE_FORMAT_UNSPECIFIED 0
#define QM_CORE_AJA_TIMECODE_FORMAT_24 1
#define QM_CORE_AJA_TIMECODE_FORMAT_25 2
#define QM_CORE_AJA_TIMECODE_FORMAT_30 3
#define QM_CORE_AJA_TIMECODE_FORMAT_30_DROP 4
#define QM_CORE_AJA_TIMECODE_FORMAT_48 5
#define QM_CORE_AJA_TIMECODE_FORMAT_50 6
#define QM_CORE_AJA_TIMECODE_FORMAT_60 7
#define QM_CORE_AJA_TIMECODE_FORMAT_60_DROP 8

/* Rates: a nominal rate of 0 or less counts as 24. Drop-frame applies only at a nominal rate that is
 * at least 30 and a multiple of 30: rate / 15 frame numbers are skipped at the start of every minute
 * but each tenth; at any other rate the conversions ignore the request.
 *
 * The frame count of the components: hours modulo 24, minutes and seconds as given; never negative. */
int64_t qm_core_timecode_components_to_frame_count(QMCoreTimecodeComponents components, int32_t nominal_rate,
                                                   qm_core_bool drop_frame);

/* The components of a frame count (a negative count counts as 0): hours modulo 24, frames modulo 256. */
QMCoreTimecodeComponents qm_core_timecode_frame_count_to_components(int64_t frame_count, int32_t nominal_rate,
                                                                    qm_core_bool drop_frame);

/* Frames in 24 hours; 0 for a rate outside 1..120 and for drop-frame at a rate without a drop-frame
 * form. */
int64_t qm_core_timecode_frames_per_day(uint32_t nominal_rate, qm_core_bool drop_frame);

/* Frame numbers skipped per minute (rate / 15); 0 when the rate has no drop-frame form. */
uint32_t qm_core_timecode_drop_frames_per_minute(int32_t nominal_rate);

/* Whether the rate has a drop-frame form: at least 30 and a multiple of 30. */
qm_core_bool qm_core_timecode_supports_drop_frame_nominal(int32_t nominal_rate);

/* The nominal rate of a measured rate: integral when within a quarter of the gap to its 1000/1001
 * variant, fractional when within that of the variant. Invalid (all zero) for a rate that is not
 * finite, lies outside 0.5 <= fps < 1000.5, or is near neither. */
QMCoreNominalRate qm_core_timecode_classify_nominal_rate(double frames_per_second);

/* The exact frame duration of a measured rate: 1/N or 1001/(N*1000), re-expressed over the requested
 * timescale (0 or less: none) when that is exact. Invalid (all zero) when the rate does not classify. */
QMCoreFrameDuration qm_core_timecode_derive_frame_duration(int64_t requested_timescale,
                                                           double frames_per_second);

/* Parses a source label and tests its exactness at rate_numerator / rate_denominator. Refusal (bad
 * length, separators, digits, or frames above 255): the all-zero result. */
QMCoreParsedTimecodeLabel qm_core_timecode_parse_source_label(QMCoreTimecodeLabel label,
                                                              int64_t rate_numerator,
                                                              int64_t rate_denominator);

/* Whether the components name a real frame at rate_numerator / rate_denominator (1 to 120 fps):
 * hours, minutes, seconds and frames in range, drop-frame only at a true 29.97, 59.94 or 119.88, and
 * the label survives a round trip through its frame count. */
qm_core_bool qm_core_timecode_source_label_is_exact(QMCoreTimecodeComponents components,
                                                    int64_t rate_numerator, int64_t rate_denominator,
                                                    qm_core_bool drop_frame);

/* The NTV2FrameRate of a valid SDI timing at 23.98, 24, 25, 29.97, 30, 50, 59.94 or 60; 0 otherwise. */
int32_t qm_core_t2_aja_custom_source_rate(const QMCoreSDITiming* timing);

/* The TimecodeFormat of an NTV2FrameRate with or without drop-frame; found 0 when there is none. */
QMCoreAJATimecodeFormat qm_core_t2_aja_timecode_format(uint32_t frame_rate, qm_core_bool drop_frame);

/* Whether a field-dominance code is "psf ". */
qm_core_bool qm_core_t2_field_is_psf(uint32_t field_dominance);

/* The field-structure code of a field-dominance code; unknown codes (and 0) give -1. */
int32_t qm_core_t2_field_structure_hint(uint32_t field_dominance);

/* applies: the lease is active, the entry is present, both configuration identities are equal, the
 * entry is not blocked and has recorded its baseline. baselinePsF echoes the entry's flag. */
QMCorePsFBaseline qm_core_t2_psf_baseline(qm_core_bool lease_active, qm_core_bool entry_present,
                                          uint64_t lease_configuration, uint64_t entry_configuration,
                                          qm_core_bool entry_blocked, qm_core_bool entry_baseline_recorded,
                                          qm_core_bool entry_baseline_psf);

/* Timecode-run thresholds at rate_numerator / rate_denominator (0/0: 60 fps, defaulted). Refusal (all
 * zero): 0 over a non-zero denominator, a rate below 1 or above 120 fps, or terms that do not reduce to
 * 32 bits. */
QMCoreTimecodeRunThresholds qm_core_t2_timecode_run_thresholds(uint64_t rate_numerator,
                                                               uint64_t rate_denominator);

QM_CORE_END_DECLS

#endif

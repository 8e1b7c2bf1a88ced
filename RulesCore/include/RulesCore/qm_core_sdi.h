#ifndef QM_CORE_SDI_H
#define QM_CORE_SDI_H
/* SDI timing arithmetic: whether a timing can be output, whether two timings are the same, the plan
 * that carries frames of a source timing out through an output of another timing (one for one, with
 * a raster change, or with a 2:5 / 1:2 frame cadence), and the frame index arithmetic of such a plan.
 *
 * Pure functions: they allocate nothing, keep nothing, and may be called from any thread at any time.
 * Every pointer argument is read only during the call and stays owned by the caller. Products are
 * computed in 128 bits. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* Scan codes of an SDI timing. */
#define QM_CORE_SDI_SCAN_PROGRESSIVE 1
#define QM_CORE_SDI_SCAN_INTERLACED 2
#define QM_CORE_SDI_SCAN_PSF 3

/* An SDI timing. Its frame rate is timeScale / frameDuration; two rates are equal when their
 * fractions, each reduced by its greatest common divisor (taken on the unsigned values), are equal.
 * A timing is valid when width and height are at least 1, both rate terms are non-zero and scan is
 * 1, 2 or 3. */
typedef struct QMCoreSDITiming {
    int32_t width;
    int32_t height;
    int64_t frameDuration;
    int64_t timeScale;
    int32_t scan;
} QMCoreSDITiming;

/* A conversion plan: outputFrames output frames for every sourceFrames source frames. scaled: the
 * rasters differ; cadence: the frame rate is converted. The all-zero plan means no plan. */
typedef struct QMCoreSDIConversionPlan {
    uint64_t sourceFrames;
    uint64_t outputFrames;
    uint32_t valid;
    uint32_t scaled;
    uint32_t cadence;
    uint32_t reserved;
} QMCoreSDIConversionPlan;

/* A frame index, count or repeat count of a plan; value is 0 whenever ok is 0. */
typedef struct QMCoreSDIFrameIndex {
    uint64_t value;
    qm_core_bool ok;
} QMCoreSDIFrameIndex;

/* Whether the timing is valid. A null timing is not. */
qm_core_bool qm_core_sdi_timing_is_valid(const QMCoreSDITiming* timing);

/* Whether both timings are valid with the same width, height and scan and equal rates; else false. */
qm_core_bool qm_core_sdi_timing_matches(const QMCoreSDITiming* first, const QMCoreSDITiming* second);

/* The greatest common divisor (Euclid); gcd(a, 0) = a. Never refuses. */
uint64_t qm_core_sdi_timing_gcd(uint64_t a, uint64_t b);

/* Whether the timing is valid, both given terms are non-zero and the timing's rate equals
 * rate_numerator / rate_denominator; else false. */
qm_core_bool qm_core_sdi_cadence_is(const QMCoreSDITiming* timing, uint64_t rate_numerator,
                                    uint64_t rate_denominator);

/* The plan from the source timing to the output timing: 1:1 for equal rates (scaled when the rasters
 * differ; a raster change needs two progressive timings), 2:5 for 23.98 to 59.94 and 24 to 60, 1:2
 * for 25 to 50, 29.97 to 59.94 and 30 to 60 (progressive only). Refusal: the all-zero plan. */
QMCoreSDIConversionPlan qm_core_sdi_plan_conversion(const QMCoreSDITiming* source,
                                                    const QMCoreSDITiming* output);

/* The index functions read only sourceFrames (S), outputFrames (O) and valid of the plan. Each
 * refuses (ok 0, value 0) a null or invalid plan, S or O of 0, and a result that does not fit 64 bits.
 *
 * The source frame shown at output frame o: floor(o * S / O). */
QMCoreSDIFrameIndex qm_core_sdi_source_frame_for_output(const QMCoreSDIConversionPlan* plan,
                                                        uint64_t output_frame);

/* The first output frame of source frame s: floor(s * O / S). */
QMCoreSDIFrameIndex qm_core_sdi_output_frame_anchor(const QMCoreSDIConversionPlan* plan,
                                                    uint64_t source_frame);

/* The output frames that n source frames need: ceil(n * O / S). */
QMCoreSDIFrameIndex qm_core_sdi_output_frames_for_source_count(const QMCoreSDIConversionPlan* plan,
                                                               uint64_t source_count);

/* How often source frame s is shown: ceil((s + 1) * O / S) - ceil(s * O / S). Also refuses s equal to
 * the largest unsigned 64-bit value, and a repeat count of 0. */
QMCoreSDIFrameIndex qm_core_sdi_output_repeats_for_source(const QMCoreSDIConversionPlan* plan,
                                                          uint64_t source_frame);

QM_CORE_END_DECLS

#endif

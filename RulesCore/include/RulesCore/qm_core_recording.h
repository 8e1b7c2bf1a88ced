#ifndef QM_CORE_RECORDING_H
#define QM_CORE_RECORDING_H
/* The recording failure line (one log line in a fixed grammar that says where and under which
 * conditions a take failed) and the effective edit-while-ingest recording mode of a volume.
 *
 * Pure functions: they allocate nothing, keep nothing, and may be called from any thread at any time.
 * The failure facts stay owned by the caller; the output record is caller-owned and filled in place. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* Failure stages (stage field). 0 or any other value: not set. */
#define QM_CORE_RECORDING_STAGE_START 1
#define QM_CORE_RECORDING_STAGE_CONVERSION_TRANSFER 2
#define QM_CORE_RECORDING_STAGE_RESIZE 3
#define QM_CORE_RECORDING_STAGE_ENCODE 4
#define QM_CORE_RECORDING_STAGE_APPEND 5
#define QM_CORE_RECORDING_STAGE_FINALIZE 6
#define QM_CORE_RECORDING_STAGE_PUBLISH 7

/* Where the observed colour tags came from (signalSource field). Any other value: unknown. */
#define QM_CORE_RECORDING_COLOR_EVIDENCE_INPUT 1
#define QM_CORE_RECORDING_COLOR_EVIDENCE_LAST_ENCODED 2

/* The facts of a failed take, filled by the movie writer. Each text field holds UTF-8 and ends at its
 * first zero byte or at its size. */
typedef struct QMCoreRecordingFailureFacts {
    uint32_t stage;        /* QM_CORE_RECORDING_STAGE_* */
    uint32_t disposition;  /* operation, used when the stage is not set: 1 append, 2 conversion transfer,
                              3 resize, 4 and 5 conversion transfer, 6 unknown, 7 append */
    uint32_t pixelPath;    /* writer path code, 1 to 3 */
    uint32_t resizePath;   /* non-zero: pixelPath names a resize path */
    uint32_t errorPresent; /* non-zero: errorCode is meaningful */
    int64_t errorCode;
    uint32_t failureOrdinal; /* the failure streak */
    uint32_t pixelFormat;    /* four-character code */
    uint32_t codecFourCC;    /* four-character code */
    uint32_t outputWidth;
    uint32_t outputHeight;
    uint32_t sourceWidth;
    uint32_t sourceHeight;
    double frameRate; /* frames per second */
    uint64_t videoFramesAppended;
    uint32_t growing;      /* non-zero: growing-file mode */
    uint32_t signalSource; /* colour evidence: QM_CORE_RECORDING_COLOR_EVIDENCE_* */
    char errorDomain[96];
    char osVersion[96];     /* operating system version */
    char hardwareModel[32]; /* machine model */
    char codecPlugin[48];   /* professional video formats version */
    char cause[96];         /* AJA driver facts */
    char detail[32];        /* connection, at most 31 bytes used */
    char expectedPrimaries[48];
    char expectedTransfer[48];
    char expectedMatrix[48];
    char observedPrimaries[48];
    char observedTransfer[48];
    char observedMatrix[48];
} QMCoreRecordingFailureFacts;

/* The failure line: at most 2047 bytes of text, always followed by a zero byte. */
#define QM_CORE_RECORDING_FAILURE_LINE_CAPACITY 2048
typedef struct QMCoreRecordingFailureLine {
    char text[QM_CORE_RECORDING_FAILURE_LINE_CAPACITY];
    uint32_t length;
} QMCoreRecordingFailureLine;

/* Renders the facts as the line beginning "[QM_RECORDING_CAUSE] disposition=". The output record is
 * zeroed first. Refusal: false, with nothing written, when either pointer is null. */
qm_core_bool qm_core_recording_failure_line(const QMCoreRecordingFailureFacts* facts,
                                            QMCoreRecordingFailureLine* output);

/* Edit-while-ingest modes 1, 2 and 3 become 0 (off) on a volume that does not allow editing while
 * ingesting; every other mode, and every mode on a volume that allows it, is returned unchanged. */
uint32_t qm_core_recording_effective_mode(uint32_t mode, qm_core_bool volume_allows_edit_while_ingest);

QM_CORE_END_DECLS

#endif

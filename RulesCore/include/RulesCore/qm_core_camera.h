#ifndef QM_CORE_CAMERA_H
#define QM_CORE_CAMERA_H
/* Camera metadata from SDI ancillary packets: reassembly of the ARRI metadata block from its packets,
 * its text fields and numbers, and a camera's REC state from its status packets.
 *
 * Pure functions: they allocate nothing, keep nothing, and may be called from any thread at any time.
 * Packet bytes, blocks and output buffers stay owned by the caller and are used only during the call. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* One ancillary packet. link is working space that qm_core_camera_extract_arri_linked overwrites;
 * callers set it to 0. */
typedef struct QMCoreCameraLinkedPacket {
    const uint8_t* data; /* user data bytes */
    int64_t length;      /* user data length */
    uint32_t did;
    uint32_t sdid;
    uint64_t link;
} QMCoreCameraLinkedPacket;

/* The same packet without working space. */
typedef struct QMCoreCameraPacket {
    const uint8_t* data;
    int64_t length;
    uint32_t did;
    uint32_t sdid;
} QMCoreCameraPacket;

/* The ARRI metadata block and its buffer size. */
#define QM_CORE_CAMERA_ARRI_BLOCK_SIZE 4096

/* Text kinds of qm_core_camera_text. */
#define QM_CORE_CAMERA_TEXT_LOOK_NAME 0
#define QM_CORE_CAMERA_TEXT_CAMERA_MODEL 1
#define QM_CORE_CAMERA_TEXT_LENS_MODEL 2
#define QM_CORE_CAMERA_TEXT_SCENE 3
#define QM_CORE_CAMERA_TEXT_TAKE_NAME 4
#define QM_CORE_CAMERA_TEXT_DIRECTOR 5
#define QM_CORE_CAMERA_TEXT_CINEMATOGRAPHER 6
#define QM_CORE_CAMERA_TEXT_PRODUCTION 7
#define QM_CORE_CAMERA_TEXT_COMPANY 8
#define QM_CORE_CAMERA_TEXT_LOCATION 9
#define QM_CORE_CAMERA_TEXT_REEL 10
#define QM_CORE_CAMERA_TEXT_CLIP_NAME 11
#define QM_CORE_CAMERA_TEXT_FILENAME_REEL 12
/* The longest text qm_core_camera_text produces. */
#define QM_CORE_CAMERA_TEXT_MAXIMUM_LENGTH 256

/* Presence bits of QMCoreCameraNumbers.flags. */
#define QM_CORE_CAMERA_HAS_FRAME_RATE (1u << 0)
#define QM_CORE_CAMERA_HAS_SENSOR_FRAME_RATE (1u << 1)
#define QM_CORE_CAMERA_HAS_ISO (1u << 2)
#define QM_CORE_CAMERA_HAS_COLOR_TEMPERATURE (1u << 3)
#define QM_CORE_CAMERA_HAS_TINT (1u << 4)
#define QM_CORE_CAMERA_HAS_SHUTTER_ANGLE (1u << 5)
#define QM_CORE_CAMERA_HAS_FOCAL_LENGTH (1u << 6)
#define QM_CORE_CAMERA_HAS_CIRCLE_TAKE (1u << 7)

/* Numbers of the metadata block; every field is 0 where nothing was accepted. */
typedef struct QMCoreCameraNumbers {
    uint32_t flags;        /* QM_CORE_CAMERA_HAS_* */
    uint32_t serialNumber; /* 0 when outside 1..99999999 */
    uint32_t iso;          /* exposure index */
    uint32_t colorTemperatureK;
    int32_t tint;
    uint32_t irisRaw;       /* always returned */
    double frameRate;       /* frames per second */
    double sensorFrameRate; /* frames per second */
    double shutterAngle;    /* degrees */
    double focalLengthMM;   /* millimetres */
    uint32_t circleTake;
    uint32_t cameraType; /* always returned */
} QMCoreCameraNumbers;

/* Presence bits of QMCoreCameraReportNumbers.flags. */
#define QM_CORE_CAMERA_REPORT_HAS_FOCUS_DISTANCE (1u << 0)
#define QM_CORE_CAMERA_REPORT_HAS_SDI_OUTPUT_COLOR_SPACE (1u << 1)
#define QM_CORE_CAMERA_REPORT_HAS_EXPOSURE_TIME (1u << 2)
#define QM_CORE_CAMERA_REPORT_HAS_ND_OPTICAL_DENSITY (1u << 3)

/* Numbers of the metadata block that only shot reports use; 0 where nothing was accepted. */
typedef struct QMCoreCameraReportNumbers {
    uint32_t flags; /* QM_CORE_CAMERA_REPORT_HAS_* */
    int32_t focusDistanceRaw;
    uint32_t focusDistanceUnit;
    uint32_t sdiOutputColorSpace;
    int32_t exposureTimeMicroseconds;
    uint16_t ndOpticalDensity; /* optical density x 1000 */
} QMCoreCameraReportNumbers;

/* Reassembles the ARRI metadata block of one frame from its ancillary packets and writes it to the first
 * 4096 bytes of the output. The link fields are overwritten. Refusal: false, output untouched, for a null
 * array, a count of 2^58 or more, a null output, a capacity below 4096, or no complete metadata set. */
qm_core_bool qm_core_camera_extract_arri_linked(QMCoreCameraLinkedPacket* packets, size_t count,
                                                uint8_t* output, size_t capacity);

/* As above, for packets without working space; the packets are left untouched. */
qm_core_bool qm_core_camera_extract_arri(const QMCoreCameraPacket* packets, size_t count, uint8_t* output,
                                         size_t capacity);

/* A text field of the metadata block (fill or refuse): the length written, 0 for an empty text or an
 * unknown kind, -1 (nothing written) when the output is null or shorter than a non-empty text. A null
 * block or an over-large length reads as an empty block. The text is at most 256 bytes. */
int64_t qm_core_camera_text(const uint8_t* block, size_t length, uint32_t kind, uint8_t* output,
                            size_t capacity);

/* The numbers of the metadata block; the all-zero record for a null block, a length below 4096 or above
 * the largest signed size, or a block whose byte order cannot be told. */
QMCoreCameraNumbers qm_core_camera_numbers(const uint8_t* block, size_t length);

/* The shot-report numbers of the metadata block; the all-zero record as for qm_core_camera_numbers. */
QMCoreCameraReportNumbers qm_core_camera_report_numbers(const uint8_t* block, size_t length);

/* Whether a T-stop is finite and within 0.5..64. */
qm_core_bool qm_core_camera_tstop_valid(double tstop);

/* Camera status state carried from packet to packet, starting at 0: bit 0 the REC packet seen, bit 1 its
 * REC flag, bit 2 the tally packet seen, bit 3 its REC flag. Only the first packet of each kind counts. */
uint8_t qm_core_camera_status_step(uint8_t state, uint8_t did, uint8_t sdid, size_t length,
                                   uint8_t first_byte, uint8_t last_byte);

/* Whether the status state says the camera records: the REC packet decides when seen, else the tally. */
qm_core_bool qm_core_camera_status_recording(uint8_t state);

QM_CORE_END_DECLS

#endif

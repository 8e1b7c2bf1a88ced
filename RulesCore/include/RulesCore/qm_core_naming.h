#ifndef QM_CORE_NAMING_H
#define QM_CORE_NAMING_H
/* Clip-name rules: naming snapshot and key checks, template token codes, the text operations
 * behind every file and clip name (template tape, placeholders, rendering, slate counters and
 * shot letters, camera clip names, XML and filename cleaning, timecode text), and the Final Cut
 * event name and keyword resolution.
 *
 * Every function is pure, allocates nothing, keeps nothing and may be called from any thread at
 * any time. Byte strings are (pointer, length) pairs of UTF-8 without a terminator; a null pointer
 * is the empty string only with length 0, and a length above INT64_MAX is refused. Blobs use
 * little-endian fixed-width integers and text fields of a 64-bit length followed by the bytes, the
 * all-ones length (QM_CORE_ABSENT_TEXT_LENGTH) meaning absent. Every output lands in memory the
 * caller owns; nothing is written past the capacity given. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* Operations of qm_core_naming_text. */
#define QM_CORE_NAMING_OP_SHORT_CLIP_ID 1u
#define QM_CORE_NAMING_OP_CLIP_IDENTITY_PART 2u
#define QM_CORE_NAMING_OP_XML_TEXT 3u
#define QM_CORE_NAMING_OP_SHOT_BUMP 4u
#define QM_CORE_NAMING_OP_SHOT_RESET 5u
#define QM_CORE_NAMING_OP_LETTERS 6u
#define QM_CORE_NAMING_OP_TIMECODE_TEXT 7u
#define QM_CORE_NAMING_OP_COUNTER 8u
#define QM_CORE_NAMING_OP_REEL_BUMP 9u
#define QM_CORE_NAMING_OP_TEMPLATE_TAPE 10u
#define QM_CORE_NAMING_OP_PADDED_NUMBER 11u
#define QM_CORE_NAMING_OP_LETTER_VALUE 12u
#define QM_CORE_NAMING_OP_INNER_TEXT 13u
#define QM_CORE_NAMING_OP_RENDER 14u
#define QM_CORE_NAMING_OP_PLACEHOLDER 16u
#define QM_CORE_NAMING_OP_PLACEHOLDER_LIST 17u
#define QM_CORE_NAMING_OP_FILENAME_CLIP_NAME 18u
#define QM_CORE_NAMING_OP_CLIP_POLICY_TWO 19u
#define QM_CORE_NAMING_OP_CLIP_POLICY_FOUR 20u
#define QM_CORE_NAMING_OP_FILENAME_GRAPHEMES 21u

/* Token code: kind in bits 0-7, parameter in bits 8-15 (0 = none). */
#define QM_CORE_TOKEN_YEAR 1u
#define QM_CORE_TOKEN_MONTH 2u
#define QM_CORE_TOKEN_DAY 3u
#define QM_CORE_TOKEN_WEEK 4u
#define QM_CORE_TOKEN_HOUR 5u
#define QM_CORE_TOKEN_MINUTE 6u
#define QM_CORE_TOKEN_SECOND 7u
#define QM_CORE_TOKEN_TIMECODE 8u
#define QM_CORE_TOKEN_SOURCE_NAME 9u
#define QM_CORE_TOKEN_DESTINATION_NAME 10u
#define QM_CORE_TOKEN_RECORDING_NAME 11u
#define QM_CORE_TOKEN_FOLDER_NAME 12u
#define QM_CORE_TOKEN_PRESET_NAME 13u
#define QM_CORE_TOKEN_REEL 14u
#define QM_CORE_TOKEN_ROUND 15u
#define QM_CORE_TOKEN_SCENE 16u
#define QM_CORE_TOKEN_SHOT 17u
#define QM_CORE_TOKEN_TAKE 18u
#define QM_CORE_TOKEN_CAMERA_LABEL 19u
#define QM_CORE_TOKEN_DESTINATION_LETTER 20u
#define QM_CORE_TOKEN_COUNTER 21u
#define QM_CORE_TOKEN_EPISODE 22u
#define QM_CORE_TOKEN_CLIP_NAME 23u
#define QM_CORE_TOKEN_LENS_FOCAL 24u
#define QM_CORE_TOKEN_LITERAL 25u
#define QM_CORE_TOKEN_DATE 26u
#define QM_CORE_TOKEN_TIME 27u

/* Counter format codes (parameter of take and counter tokens). */
#define QM_CORE_COUNTER_FORMAT_AUTO 0u
#define QM_CORE_COUNTER_FORMAT_LETTERS 6u

/* Timecode format codes (parameter of the timecode token). */
#define QM_CORE_TIMECODE_FORMAT_HHMMSS 0u
#define QM_CORE_TIMECODE_FORMAT_HHMMSSFF 1u
#define QM_CORE_TIMECODE_FORMAT_HH_MM_SS 2u
#define QM_CORE_TIMECODE_FORMAT_HH_MM_SS_FF 3u

/* Records of the template tape output. */
#define QM_CORE_TAPE_LITERAL 0u
#define QM_CORE_TAPE_TOKEN 1u
#define QM_CORE_TAPE_BRACE_ERROR 2u

/* Status byte of the render output (followed by an 8-byte token index, then the text). */
#define QM_CORE_RENDER_RENDERED 0u
#define QM_CORE_RENDER_UNRESOLVED 1u
#define QM_CORE_RENDER_HEADER_SIZE 9u

/* Status byte of the Final Cut resolution output. */
#define QM_CORE_RESOLVE_RESOLVED 0u
#define QM_CORE_RESOLVE_TEMPLATE_FAILED 1u
#define QM_CORE_RESOLVE_INVALID_EVENT_NAME 2u
#define QM_CORE_RESOLVE_INVALID_KEYWORD 3u

/* The text operations, measured then filled: call with a null output (or capacity 0) to learn the
 * total, allocate it, call again and compare. Returns the total output length whatever the
 * capacity, or -1 when the operation is unknown or its input is refused (a prefix may already be
 * in the buffer then). */
int64_t qm_core_naming_text(uint32_t operation, const uint8_t* input, size_t input_length, int64_t a,
                            int64_t b, uint8_t* output, size_t capacity);

/* The token code of a template placeholder name and its optional parameter, compared ASCII
 * case-insensitively; 0 when it is no token or the parameter does not fit the name. */
uint32_t qm_core_naming_token_code(const uint8_t* name, size_t name_length, const uint8_t* parameter,
                                   size_t parameter_length, qm_core_bool has_parameter);

/* Snapshot and key checks: false for any malformed blob. */
qm_core_bool qm_core_naming_snapshot_valid(const uint8_t* blob, size_t length);
qm_core_bool qm_core_naming_keys_allowed(const uint8_t* blob, size_t length);
qm_core_bool qm_core_naming_known_key(const uint8_t* key, size_t length);

/* Text predicates: false for a refused byte string. */
qm_core_bool qm_core_naming_valid_text(const uint8_t* text, size_t length, uint64_t maximum_bytes);
qm_core_bool qm_core_naming_nonempty(const uint8_t* text, size_t length);
qm_core_bool qm_core_naming_equal(const uint8_t* a, size_t a_length, const uint8_t* b, size_t b_length);
qm_core_bool qm_core_naming_optional_equal(const uint8_t* a, size_t a_length, qm_core_bool a_present,
                                           const uint8_t* b, size_t b_length, qm_core_bool b_present);
qm_core_bool qm_core_naming_identity_same(const uint8_t* core_a, size_t core_a_length,
                                          const uint8_t* suffix_a, size_t suffix_a_length,
                                          const uint8_t* core_b, size_t core_b_length,
                                          const uint8_t* suffix_b, size_t suffix_b_length);
qm_core_bool qm_core_naming_grapheme_replace(const uint8_t* grapheme, size_t length);

/* Small decisions of the clip-naming seed; they never refuse. */
qm_core_bool qm_core_naming_use_manual_clip(qm_core_bool user_edited, uint64_t trimmed_length);
int64_t qm_core_naming_recording_counter(int64_t base, int64_t frozen, int64_t active, int64_t next,
                                         uint32_t flags);
qm_core_bool qm_core_naming_focal_allowed(double millimetres);

/* Recording counter flags. */
#define QM_CORE_COUNTER_CONTINUATION_GIVEN 0x01u
#define QM_CORE_COUNTER_CONTINUATION_TEST_CLIP 0x02u
#define QM_CORE_COUNTER_FROZEN_GIVEN 0x04u
#define QM_CORE_COUNTER_LIVE_TEST 0x08u
#define QM_CORE_COUNTER_ACTIVE_GIVEN 0x10u

/* Final Cut event name and keywords, called once with a buffer of at least input_length + 256
 * bytes. Returns the meaningful output length (1 when the status byte is not 0), or -1 when the
 * input is malformed or the buffer is null or too small (then nothing is written). */
int64_t qm_core_naming_resolve(const uint8_t* input, size_t input_length, uint8_t* output, size_t capacity);

QM_CORE_END_DECLS

#endif

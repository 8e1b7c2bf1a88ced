#ifndef QM_CORE_AUDIO_ROLES_H
#define QM_CORE_AUDIO_ROLES_H
/* Small shared rules: the audio delay bounds of a source, the Final Cut role-name check and the
 * FNV-1a fold behind stable error codes. Pure functions that allocate nothing and keep nothing;
 * any thread may call them at any time. Inputs are read only and stay the caller's. */

#include <RulesCore/qm_core_export.h>

QM_CORE_BEGIN_DECLS

/* The audio delay of a source, in whole frames, is bounded to -30...30. */
#define QM_CORE_AUDIO_DELAY_MINIMUM_FRAMES (-30)
#define QM_CORE_AUDIO_DELAY_MAXIMUM_FRAMES 30

/* True when the delay lies within the bounds. */
qm_core_bool qm_core_audio_delay_frames_are_valid(int32_t frames);

/* The delay clamped into the bounds; never refuses. */
int32_t qm_core_clamped_audio_delay_frames(int32_t frames);

/* True when the bytes are a usable Final Cut role name (1-128 bytes of strict UTF-8 without
 * control, markup or path characters, no leading or trailing space, at most one "." that starts
 * a sub-role). False for a null pointer or a bad length. */
qm_core_bool qm_core_role_name_valid(const uint8_t* name, size_t length);

/* Up to 12 bytes of text for one step of the hash fold; only the first min(count, 12) bytes count. */
typedef struct QMCoreFNV1aChunk {
    uint8_t bytes[12];
    uint32_t count;
} QMCoreFNV1aChunk;

/* The FNV-1a offset basis the caller starts from. */
#define QM_CORE_FNV1A32_OFFSET_BASIS UINT32_C(0x811C9DC5)

/* The 32-bit FNV-1a hash continued over one chunk; an empty chunk returns the hash unchanged. */
uint32_t qm_core_fnv1a32_fold(uint32_t hash, QMCoreFNV1aChunk chunk);

QM_CORE_END_DECLS

#endif

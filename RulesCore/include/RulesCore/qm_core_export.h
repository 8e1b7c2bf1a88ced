#ifndef QM_CORE_EXPORT_H
#define QM_CORE_EXPORT_H
/* Linkage and common types of the rules core's flat interface. Every function is pure, allocates
 * nothing, keeps nothing between calls and may be called from any thread at any time. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QM_CORE_BEGIN_DECLS extern "C" {
#define QM_CORE_END_DECLS }
#else
#define QM_CORE_BEGIN_DECLS
#define QM_CORE_END_DECLS
#endif

/* Booleans cross the interface as one byte, 0 or 1. */
typedef uint8_t qm_core_bool;

/* The absent-text length of the byte formats. */
#define QM_CORE_ABSENT_TEXT_LENGTH UINT64_C(0xFFFFFFFFFFFFFFFF)

#endif

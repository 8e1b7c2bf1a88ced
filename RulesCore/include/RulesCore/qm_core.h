#ifndef QM_CORE_H
#define QM_CORE_H
/* The rules core: the decisions the whole system must take the same way everywhere, as pure
 * functions with C linkage whose names begin with qm_core_. Ownership never crosses this
 * interface: every output lands in memory the caller owns, and nothing is kept after a call. */

#include <RulesCore/qm_core_export.h>

#include <RulesCore/qm_core_aja_signal.h>
#include <RulesCore/qm_core_aja_transport.h>
#include <RulesCore/qm_core_audio_roles.h>
#include <RulesCore/qm_core_camera.h>
#include <RulesCore/qm_core_disk_guard.h>
#include <RulesCore/qm_core_naming.h>
#include <RulesCore/qm_core_output_rules.h>
#include <RulesCore/qm_core_recording.h>
#include <RulesCore/qm_core_report.h>
#include <RulesCore/qm_core_sdi.h>
#include <RulesCore/qm_core_signal.h>
#include <RulesCore/qm_core_timecode.h>
#include <RulesCore/qm_core_vpid.h>

QM_CORE_BEGIN_DECLS

/* The version of the whole interface: its functions, argument lists and byte formats. */
int32_t qm_core_abi_version(void);

QM_CORE_END_DECLS

#endif

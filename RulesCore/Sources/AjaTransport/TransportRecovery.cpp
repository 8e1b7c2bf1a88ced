// The transport recovery gate: what the capture loop does next while it recovers from a signal loss.

#include <RulesCore/qm_core_aja_transport.h>

extern "C" QMCoreAJATransportRecovery qm_core_aja_transport_recovery(qm_core_bool active, uint32_t event,
                                                                     uint32_t detail) {
    const bool wasActive = active != 0;
    QMCoreAJATransportRecovery result{wasActive ? 1u : 0u, QM_CORE_AJA_RECOVERY_STEP_NONE, 0, 0};
    switch (event) {
    case QM_CORE_AJA_RECOVERY_LOSS_BEGAN:
        result.active = 1;
        result.step = wasActive ? QM_CORE_AJA_RECOVERY_STEP_WAIT : QM_CORE_AJA_RECOVERY_STEP_BEGIN;
        break;
    case QM_CORE_AJA_RECOVERY_OBSERVE_SETTLE_ACTION:
        // detail is the settle gate's action: settled resumes, apply-prepared reconfigures.
        if (!wasActive) {
            break;
        }
        if (detail == QM_CORE_AJA_SETTLE_ACTION_IDLE) {
            result.step = QM_CORE_AJA_RECOVERY_STEP_RESUME;
        } else if (detail == QM_CORE_AJA_SETTLE_ACTION_APPLY_PREPARED) {
            result.step = QM_CORE_AJA_RECOVERY_STEP_RECONFIGURE;
        } else {
            result.step = QM_CORE_AJA_RECOVERY_STEP_WAIT;
        }
        break;
    case QM_CORE_AJA_RECOVERY_COMPLETED:
        result.active = 0;
        break;
    case QM_CORE_AJA_RECOVERY_RECONFIGURE_RESULT: {
        // detail: the reconfiguration succeeded. A failed one keeps the recovery going.
        const bool succeeded = detail != 0;
        result.active = wasActive && !succeeded ? 1 : 0;
        result.restored = wasActive && succeeded ? 1 : 0;
        break;
    }
    case QM_CORE_AJA_RECOVERY_QUERY_IDLE:
        result.restored = wasActive ? 0 : 1;
        break;
    default:
        break;
    }
    return result;
}

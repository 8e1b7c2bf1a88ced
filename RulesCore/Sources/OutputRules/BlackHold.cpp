// The black-hold gate of the program output. Once held, the output leaves black only after a recovery
// that succeeded and was verified, never on a good signal alone.

#include <RulesCore/qm_core_output_rules.h>
#include <cstdint>

extern "C" QMCoreBlackHoldDecision qm_core_black_hold_evaluate(qm_core_bool held,
                                                               qm_core_bool signal_exact_enough) {
    const bool good = signal_exact_enough != 0;
    if (held == 0) {
        return good ? QMCoreBlackHoldDecision{0, QM_CORE_BLACK_HOLD_PASS}
                    : QMCoreBlackHoldDecision{1, QM_CORE_BLACK_HOLD_START};
    }
    const std::uint32_t action = good ? QM_CORE_BLACK_HOLD_RECOVER : QM_CORE_BLACK_HOLD_KEEP;
    return QMCoreBlackHoldDecision{1, action};
}

extern "C" QMCoreBlackHoldRecovery qm_core_black_hold_note_recovery(qm_core_bool held,
                                                                    qm_core_bool recovery_succeeded,
                                                                    qm_core_bool recovery_verified) {
    if (held == 0) {
        return QMCoreBlackHoldRecovery{0, 1};
    }
    const bool released = recovery_succeeded != 0 && recovery_verified != 0;
    return QMCoreBlackHoldRecovery{released ? 0u : 1u, released ? 1u : 0u};
}

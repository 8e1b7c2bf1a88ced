// End of a clip in the playout loop: wait for the output to process what was queued, give up after
// the allowed waits, and label how the clip ended.

#include <RulesCore/qm_core_output_rules.h>

extern "C" QMCorePlayoutDrainStep qm_core_playout_drain_step(const QMPlayoutDrainObservation* observation) {
    const QMCorePlayoutDrainStep giveUp{QM_CORE_PLAYOUT_DRAIN_GIVE_UP, 0};
    if (observation == nullptr || observation->statusRead == 0) {
        return giveUp;
    }
    const QMPlayoutDrainObservation& o = *observation;
    // A short count with an empty buffer after one wait means the output will not process more.
    if (o.processed < o.expected && (o.waited == 0 || o.bufferLevel != 0)) {
        return o.attempt < o.attemptLimit ? QMCorePlayoutDrainStep{QM_CORE_PLAYOUT_DRAIN_WAIT, 0} : giveUp;
    }
    return QMCorePlayoutDrainStep{QM_CORE_PLAYOUT_DRAIN_DRAINED, 1};
}

extern "C" uint64_t qm_core_playout_drain_window_drops(const QMPlayoutDrainObservation* observation) {
    if (observation == nullptr || observation->dropsNow < observation->dropsAtWindowStart) {
        return 0;
    }
    return observation->dropsNow - observation->dropsAtWindowStart;
}

extern "C" QMCorePlayoutTerminalLabels qm_core_playout_terminal_labels(qm_core_bool drained,
                                                                       qm_core_bool fault_seen) {
    if (drained == 0) {
        return QMCorePlayoutTerminalLabels{0, 0};
    }
    return QMCorePlayoutTerminalLabels{1, fault_seen != 0 ? 0u : 1u};
}

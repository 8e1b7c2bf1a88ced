// Warning stage, finalize decision and trusted write rate of the disk guard.

#include <RulesCore/qm_core_disk_guard.h>
#include <algorithm>
#include <cmath>

namespace {

// Stage thresholds in seconds of remaining time. Danger holds until 1200 s and caution until 2700 s,
// so a value hovering around a threshold does not make the warning flicker.
constexpr double dangerBelow = 600.0;
constexpr double dangerHoldUpTo = 1200.0;
constexpr double cautionBelow = 1800.0;
constexpr double cautionHoldUpTo = 2700.0;

} // namespace

extern "C" uint8_t qm_core_disk_guard_stage(uint8_t previous_stage, qm_core_bool remaining_known,
                                            double remaining_seconds) {
    if (remaining_known == 0 || !std::isfinite(remaining_seconds)) {
        return QM_CORE_DISK_GUARD_STAGE_NORMAL;
    }
    if (remaining_seconds < dangerBelow ||
        (previous_stage == QM_CORE_DISK_GUARD_STAGE_DANGER && remaining_seconds <= dangerHoldUpTo)) {
        return QM_CORE_DISK_GUARD_STAGE_DANGER;
    }
    if (remaining_seconds < cautionBelow) {
        return QM_CORE_DISK_GUARD_STAGE_CAUTION;
    }
    if (remaining_seconds <= cautionHoldUpTo && previous_stage != QM_CORE_DISK_GUARD_STAGE_NORMAL) {
        return QM_CORE_DISK_GUARD_STAGE_CAUTION;
    }
    return QM_CORE_DISK_GUARD_STAGE_NORMAL;
}

extern "C" qm_core_bool qm_core_disk_guard_should_finalize(qm_core_bool remaining_known, uint64_t free_bytes,
                                                           qm_core_bool free_bytes_known,
                                                           double remaining_seconds) {
    const bool lowSpace = free_bytes_known != 0 && free_bytes < QM_CORE_DISK_GUARD_FINALIZE_FREE_BYTES;
    const bool lowTime = remaining_known != 0 && remaining_seconds < QM_CORE_DISK_GUARD_FINALIZE_SECONDS;
    return (lowSpace || lowTime) ? 1 : 0;
}

extern "C" qm_core_bool qm_core_disk_guard_finalize_with_limits(int64_t free_bytes, int64_t free_bytes_limit,
                                                                double remaining_seconds,
                                                                double seconds_limit) {
    const bool lowSpace = free_bytes >= 0 && free_bytes < free_bytes_limit;
    const bool lowTime = remaining_seconds >= 0.0 && remaining_seconds < seconds_limit;
    return (lowSpace || lowTime) ? 1 : 0;
}

extern "C" QMCoreDiskGuardDoubleResult qm_core_disk_guard_trusted_measured(double measured, double estimated,
                                                                           double overlap) {
    const QMCoreDiskGuardDoubleResult untrusted{0.0, QM_CORE_DISK_GUARD_STATUS_NONE};
    if (!std::isfinite(measured) || !(measured > 0.0) || !std::isfinite(estimated) || !(estimated > 0.0) ||
        !std::isfinite(overlap)) {
        return untrusted;
    }
    // A measurement at least half of what the estimate expects and at most twice the estimate is
    // believable; anything further off is more likely a stall or a cache burst.
    const double expected = std::max(estimated - std::max(overlap, 0.0), 0.0);
    if (!(expected > 0.0)) {
        return untrusted;
    }
    if (measured >= 0.5 * expected && measured <= 2.0 * estimated) {
        return {measured, QM_CORE_DISK_GUARD_STATUS_VALUE};
    }
    return untrusted;
}

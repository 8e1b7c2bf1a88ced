// Reserve and remaining recording time of the disk guard.

#include "DiskGuard/DiskGuardReserve.h"

#include <RulesCore/qm_core_disk_guard.h>
#include <cmath>

using qm_core_detail::diskGuardReserve;

extern "C" QMCoreDiskGuardInt64Result qm_core_disk_guard_reserve(int64_t free_bytes,
                                                                 double demand_bytes_per_second) {
    const auto reserve = diskGuardReserve(free_bytes, demand_bytes_per_second);
    if (!reserve.valid) {
        return {0, QM_CORE_DISK_GUARD_STATUS_INVALID};
    }
    return {reserve.bytes, QM_CORE_DISK_GUARD_STATUS_VALUE};
}

extern "C" QMCoreDiskGuardDoubleResult qm_core_disk_guard_remaining(int64_t free_bytes,
                                                                    qm_core_bool free_bytes_known,
                                                                    double demand_bytes_per_second) {
    const auto reserve = diskGuardReserve(free_bytes, demand_bytes_per_second);
    if (!reserve.valid) {
        return {0.0, QM_CORE_DISK_GUARD_STATUS_INVALID};
    }
    if (free_bytes_known == 0 || free_bytes < 0 || demand_bytes_per_second == 0.0) {
        return {0.0, QM_CORE_DISK_GUARD_STATUS_NONE};
    }
    // Both are non-negative, so the difference cannot overflow.
    const int64_t usable = free_bytes > reserve.bytes ? free_bytes - reserve.bytes : 0;
    return {static_cast<double>(usable) / demand_bytes_per_second, QM_CORE_DISK_GUARD_STATUS_VALUE};
}

extern "C" QMCoreDiskGuardDoubleResult
qm_core_disk_guard_remaining_with_reserve(int64_t free_bytes, int64_t reserve_bytes,
                                          double demand_bytes_per_second) {
    if (!std::isfinite(demand_bytes_per_second)) {
        return {0.0, QM_CORE_DISK_GUARD_STATUS_INVALID};
    }
    if (free_bytes < 0 || !(demand_bytes_per_second > 0.0)) {
        return {0.0, QM_CORE_DISK_GUARD_STATUS_NONE};
    }
    const int64_t reserve = reserve_bytes > 0 ? reserve_bytes : 0;
    const int64_t usable = free_bytes > reserve ? free_bytes - reserve : 0;
    return {static_cast<double>(usable) / demand_bytes_per_second, QM_CORE_DISK_GUARD_STATUS_VALUE};
}

#pragma once
// The reserve shared by the disk guard's reserve and remaining-time rules: the larger of a floor,
// a share of the free space and 90 seconds of writing at the demanded rate.

#include <RulesCore/qm_core_disk_guard.h>
#include <cmath>
#include <cstdint>

namespace qm_core_detail {

struct DiskGuardReserve {
    bool valid = false; // false: the demand (or 90 s of it) is unusable
    std::int64_t bytes = 0;
};

// NaN, infinities and negative demands are refused; -0 counts as 0.
inline bool diskGuardDemandIsValid(double demand) {
    return std::isfinite(demand) && !(demand < 0.0);
}

inline DiskGuardReserve diskGuardReserve(std::int64_t freeBytes, double demand) {
    if (!diskGuardDemandIsValid(demand)) {
        return {};
    }
    std::int64_t reserve = QM_CORE_DISK_GUARD_RESERVE_FLOOR_BYTES;
    if (freeBytes > 0 && freeBytes / QM_CORE_DISK_GUARD_RESERVE_FREE_DIVISOR > reserve) {
        reserve = freeBytes / QM_CORE_DISK_GUARD_RESERVE_FREE_DIVISOR;
    }
    if (demand > 0.0) {
        const double seconds = demand * QM_CORE_DISK_GUARD_RESERVE_SECONDS;
        constexpr double twoToThe63 = 9223372036854775808.0;
        if (!std::isfinite(seconds) || seconds >= twoToThe63) {
            return {};
        }
        const auto truncated = static_cast<std::int64_t>(seconds);
        if (truncated > reserve) {
            reserve = truncated;
        }
    }
    return {true, reserve};
}

} // namespace qm_core_detail

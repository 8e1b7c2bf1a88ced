#include <QMSettings/Destination/VideoBitratePolicy.h>
#include <algorithm>
#include <cmath>

namespace VideoBitratePolicy {

std::int64_t normalizingPersistedManualMbps(std::int64_t mbps) {
    return validManualMbps.contains(mbps) ? mbps : defaultManualMbps;
}

std::int64_t clampingUserManualMbps(std::int64_t mbps) {
    return std::clamp(mbps, validManualMbps.lowerBound, validManualMbps.upperBound);
}

std::optional<std::int64_t> automaticMbps(double estimatedMBps) {
    const double megabits = std::round(estimatedMBps * 8);
    // 2^63 is exactly representable; anything at or above it would not convert.
    if (!std::isfinite(megabits) || megabits <= 0 || megabits >= 9223372036854775808.0) {
        return std::nullopt;
    }
    return clampingUserManualMbps(static_cast<std::int64_t>(megabits));
}

} // namespace VideoBitratePolicy

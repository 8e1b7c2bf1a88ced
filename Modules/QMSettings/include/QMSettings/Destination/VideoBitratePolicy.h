#pragma once
// The bounds of a destination's video bit rate: the manual rate read from storage, the rate the
// operator types, and the automatic rate derived from an estimated data rate.
// Constants and pure functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>
#include <cstdint>
#include <optional>

namespace VideoBitratePolicy {

inline constexpr std::int64_t defaultManualMbps = 50;
inline constexpr ClosedRange<std::int64_t> validManualMbps{1, 400};

// A stored rate inside 1...400 stays; anything else is the default, 50.
std::int64_t normalizingPersistedManualMbps(std::int64_t mbps);
// What the operator types, clamped into 1...400.
std::int64_t clampingUserManualMbps(std::int64_t mbps);
// The estimate in megabytes per second times 8, rounded half away from zero and clamped into
// 1...400 Mbit/s; none when that rounds to 0 or less or is not a finite 64-bit number.
std::optional<std::int64_t> automaticMbps(double estimatedMBps);

} // namespace VideoBitratePolicy

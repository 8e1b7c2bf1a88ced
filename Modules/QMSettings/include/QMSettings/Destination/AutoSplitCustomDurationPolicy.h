#pragma once
// The bounds of a destination's custom auto-split interval, in minutes. Constants and pure
// functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>
#include <cstdint>

namespace AutoSplitCustomDurationPolicy {

inline constexpr std::int64_t defaultMinutes = 60;
inline constexpr std::int64_t minimumMinutes = 1;
inline constexpr std::int64_t maximumMinutes = 720;
inline constexpr ClosedRange<std::int64_t> validMinutes{minimumMinutes, maximumMinutes};

// Clamped into 1...720 minutes.
std::int64_t clamped(std::int64_t minutes);
// The clamped minutes in seconds.
double boundarySeconds(std::int64_t minutes);

} // namespace AutoSplitCustomDurationPolicy

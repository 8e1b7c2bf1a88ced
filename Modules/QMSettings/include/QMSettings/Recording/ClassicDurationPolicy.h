#pragma once
// The preset duration of a Classic recording file, in seconds: the default, the bounds and the
// largest whole number of hours the editor offers. Constants and a pure function; any thread.

#include <cstdint>

namespace ClassicDurationPolicy {

inline constexpr std::int64_t defaultSeconds = 3600;
inline constexpr std::int64_t minimumSeconds = 60;
inline constexpr std::int64_t maximumSeconds = 43'200;
inline constexpr std::int64_t maximumWholeHours = 12;

// Clamped into 60...43,200 seconds.
std::int64_t clamped(std::int64_t seconds);

} // namespace ClassicDurationPolicy

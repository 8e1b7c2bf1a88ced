#pragma once
// The uptime clock: monotonic nanoseconds that do not advance while the machine sleeps. It is the
// clock base of every dispatch deadline. Callable from any thread.

#include <cstdint>

std::uint64_t QMUptimeNanoseconds();

// A deadline that never comes: a timer scheduled at it is never armed.
inline constexpr std::uint64_t kQMDispatchTimeForever = ~std::uint64_t{0};

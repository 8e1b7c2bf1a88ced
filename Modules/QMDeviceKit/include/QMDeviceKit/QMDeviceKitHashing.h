#pragma once
// Hash mixing for the identity values of this module. Pure; any thread.

#include <cstddef>

namespace QMDeviceKitHashing {

// Mixes one more hash into a running seed, so that equal field sequences hash equally and a change
// in any field very likely changes the result.
constexpr std::size_t combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace QMDeviceKitHashing

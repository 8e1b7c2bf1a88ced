#pragma once
// File-backed test sources are told apart from real devices by one bit of their runtime device ID.
// Bit 61 lies outside the backend markers of real devices (bit 62 AJA, bits 59 and 60 NDI, bit 60
// UVC), so the bit alone marks a mock source, whatever the other bits hold.
// Constants and pure functions; any thread.

#include <cstdint>

namespace QMMockSourceIdentity {

inline constexpr std::int64_t idBit = std::int64_t{1} << 61;

constexpr bool isMock(std::int64_t runtimeDeviceID) {
    return (runtimeDeviceID & idBit) != 0;
}

} // namespace QMMockSourceIdentity

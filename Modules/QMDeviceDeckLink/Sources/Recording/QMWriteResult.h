#pragma once
// The outcome of one write of a take's media, as the device's write-result check counts it.

#include <cstdint>

enum class QMWriteResult : std::uint8_t {
    written = 0,
    videoFrameLost = 1,
    noLoss = 2,
    writeFailed = 3,
    audioBlockLost = 4,
};

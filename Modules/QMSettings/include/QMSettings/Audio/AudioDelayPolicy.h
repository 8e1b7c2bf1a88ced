#pragma once
// The bounds of a source's audio delay, in whole frames (-30...30). Out-of-range delays are
// clamped, never refused. Pure; any thread.

#include <QMSettings/Shared/ClosedRange.h>
#include <cstdint>

struct AudioDelayPolicy {
    static ClosedRange<std::int64_t> validFrames();
    // First brought into the signed 32-bit range, then clamped into validFrames().
    static std::int64_t clamped(std::int64_t frames);
};

#pragma once
// The recording stream clock at one packet: the stream's origin, its generation (advanced at every
// stream restart) and the uptime of the packet in nanoseconds.
// A plain value: copy it freely; any thread.

#include "Recording/QMRecordingMediaTime.h"

#include <cstdint>

struct QMRecordingStreamClockReceipt {
    QMRecordingMediaTime origin = QMRecordingMediaTime::zero();
    std::uint64_t streamGeneration = 1;
    std::uint64_t uptimeNanoseconds = 0;
    friend bool operator==(const QMRecordingStreamClockReceipt&,
                           const QMRecordingStreamClockReceipt&) = default;
};

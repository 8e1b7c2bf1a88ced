#include "Input/QMRecordFlagDetector.h"

#include <algorithm>

std::uint64_t QMRecordFlagEvidenceWord(std::uint8_t kind, bool flag,
                                       const QMCameraStatusPacketDropoutLatch& latch,
                                       std::int64_t sampleCount) {
    std::uint64_t word = kind & 0xFu;
    word |= flag ? 1u << 4 : 0u;
    word |= static_cast<std::uint64_t>(latch.states & 0xFu) << 5;
    word |= static_cast<std::uint64_t>(std::min<std::uint32_t>(latch.count, 0xFFFF)) << 16;
    if (sampleCount >= 0) {
        word |= static_cast<std::uint64_t>(std::min<std::int64_t>(sampleCount, 0xFFFF)) << 32;
    }
    return word;
}

QMRecordFlagDetector::TimecodeObservation QMDeckLinkTimecodeObservation(const QMTimecode& timecode) {
    return {timecode.hours, timecode.minutes, timecode.seconds, timecode.frames, timecode.valid};
}

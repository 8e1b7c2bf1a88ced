#pragma once
// One program-out audio packet as the capture callback queues it: interleaved PCM with the stamps
// that let the output side tell current packets from stale ones. A value record; its bytes are shared
// (copies share them, the last holder frees them). Any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct QMProgramOutAudioPacket {
    std::shared_ptr<const std::vector<std::byte>> bytes;
    std::uint32_t frames = 0;
    std::uint16_t channels = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint32_t sampleRate = 48000;
    std::int64_t packetTime48k = 0;
    std::uint64_t lifecycleGeneration = 0;        // of the callback that made it
    std::uint64_t programOutTargetGeneration = 0; // stamped when queued
    std::uint64_t sourceAuthorityEpoch = 0;       // stamped when queued
    std::uint64_t callbackSequence = 0;
    // The audio before this packet was cut (a hold, a discard or the queue's bounds).
    bool discontinuity = false;

    std::size_t byteCount() const { return bytes ? bytes->size() : 0; }
};

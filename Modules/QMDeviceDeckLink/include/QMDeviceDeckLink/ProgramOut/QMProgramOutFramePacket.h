#pragma once
// One captured frame on its way to program output: the pixel buffer (a shared reference; dropping the
// packet releases it) with the metadata the capture callback gave it and the stamps the device adds.
// Value records; any thread.

#include <QMDeviceDeckLink/ProgramOut/QMProgramOutAudioPacket.h>
#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <vector>

struct QMFrameMetadata {
    std::int64_t streamTime = 0;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    std::uint64_t callbackGeneration = 0;         // stamped by the device
    std::uint64_t programOutTargetGeneration = 0; // stamped by the device
    std::uint64_t sourceAuthorityEpoch = 0;       // stamped by the device
    // The frame's program-out audio; a copy shares the packets' bytes.
    std::vector<QMProgramOutAudioPacket> programOutAudio;
};

struct QMProgramOutFramePacket {
    QMPixelBufferRef pixelBuffer;
    QMFrameMetadata metadata;
    std::uint64_t callbackGeneration = 0;
    std::uint64_t targetGeneration = 0;
    std::uint64_t sourceAuthorityEpoch = 0;
    bool processed = false; // the processed path (else raw)
};

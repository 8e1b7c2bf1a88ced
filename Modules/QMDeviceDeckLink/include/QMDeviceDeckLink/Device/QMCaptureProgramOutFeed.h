#pragma once
// Where a capture device sends its live picture and sound for program output. The picture is the
// frame's own pixel buffer (shared, never copied) with the frame colour receipt attached; the sound
// is one copy of the card's packet.
//
// Ownership: the device holds a shared reference to the feed it was given; each call hands the feed
// its own reference to the buffer and the audio bytes.
// Threads: called on the DeckLink capture callback thread with no device lock held; the feed must
// hand the work to its own queue rather than wait.

#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct QMCaptureProgramOutFrame {
    QMPixelBufferRef buffer;
    std::int32_t pictureStructure = -1;
    std::uint64_t callbackSequence = 0;
    std::uint64_t lifecycleGeneration = 0;
    bool streamTimeValid = false;
    std::int64_t streamTime = 0;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    bool recording = false;
    double frameRate = 0;
    std::string timecodeText; // empty without a valid timecode
};

struct QMCaptureProgramOutAudio {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::int64_t sampleFrames = 0;
    std::int32_t channels = 0;
    std::int32_t bitsPerSample = 0;
    std::int64_t packetTime = 0; // 48 kHz sample frames
    std::uint64_t lifecycleGeneration = 0;
    std::uint64_t callbackSequence = 0;
};

class QMCaptureProgramOutFeed {
public:
    virtual ~QMCaptureProgramOutFeed() = default;
    virtual void pushFrame(QMCaptureProgramOutFrame frame) = 0;
    virtual void pushAudio(QMCaptureProgramOutAudio audio) = 0;
};

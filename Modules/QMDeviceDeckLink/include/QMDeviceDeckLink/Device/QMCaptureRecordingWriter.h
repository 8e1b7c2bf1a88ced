#pragma once
// A writer of one take as the capture device's writer queue drives it: each captured frame with the
// audio of its callback, or an audio-only item, in callback order, on the device's serial writer
// queue. The picture is the runtime's own frame wrapped without a copy: the item's buffer holds the
// frame's reference until the writer lets go of it.
//
// Ownership: the device holds the take's writers (shared) from the take's start; every item owns its
// media references.
// Threads: writeVideoFrame and writeAudioPackets run on the device's writer queue only, one at a time.

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <optional>
#include <string>

// What the take's writers were opened for. A frame outside it reaches the writer with an empty
// contract (width and height 0, picture structure -1).
struct QMCaptureVideoWriterContract {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t pixelFormat = 0;
    std::int32_t pictureStructure = -1;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    friend bool operator==(const QMCaptureVideoWriterContract&,
                           const QMCaptureVideoWriterContract&) = default;
};

// The card's audio of one callback, on the take's timeline.
struct QMCaptureRecordedAudio {
    com_ptr<IDeckLinkAudioInputPacket> packet;
    std::int64_t mappedTime = 0; // 48 kHz sample frames on the take's timeline
    std::int64_t sampleFrames = 0;
    std::int32_t channels = 0;
    std::int32_t bitsPerSample = 0;
};

struct QMCaptureRecordedVideo {
    QMPixelBufferRef picture; // wraps the runtime's frame; carries the colour receipt
    std::int64_t mappedTime = 0;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    std::string timecodeText;
    QMFrameSignalReceipt receipt;
    std::uint64_t sourceContractGeneration = 0;
    QMCaptureVideoWriterContract contract;
    bool synthetic = false;
};

class QMCaptureRecordingWriter {
public:
    virtual ~QMCaptureRecordingWriter() = default;
    virtual void writeVideoFrame(const QMCaptureRecordedVideo& video,
                                 const std::optional<QMCaptureRecordedAudio>& audio) = 0;
    virtual void writeAudioPackets(const QMCaptureRecordedAudio& audio) = 0;
};

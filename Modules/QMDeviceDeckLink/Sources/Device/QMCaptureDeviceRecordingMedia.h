#pragma once
// One capture callback's media as the frame arrival hands it to the recording media queue.
// A value moved from the capture callback into the queue; it owns its media references (the wrapped
// picture holds the runtime's frame, the packet reference the card's audio).

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <QMMedia/QMPixelBuffer.h>
#include <cstdint>
#include <string>

struct QMCaptureDevice::RecordingMedia {
    QMPixelBufferRef picture; // none for an audio-only callback
    std::int64_t frameTime = 0;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    com_ptr<IDeckLinkAudioInputPacket> audioPacket; // only when the packet is audio for recording
    std::int64_t audioPacketTime = 0;               // 48 kHz sample frames
    std::int64_t audioFrames = 0;
    std::int32_t audioChannels = 0;
    std::int32_t audioBitsPerSample = 0;
    std::uint64_t pauseState = 0;
    std::string timecodeText;
    QMFrameSignalReceipt receipt;
    std::uint64_t sourceContractGeneration = 0;
    std::int32_t pictureStructure = -1;
    std::uint64_t lifecycleGeneration = 0;
    bool synthetic = false;
};

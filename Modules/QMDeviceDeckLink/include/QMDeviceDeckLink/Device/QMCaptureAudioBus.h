#pragma once
// Where a capture device's card audio goes besides recording: the monitor mix (every readable packet)
// and the audio bus (timed packets of the device's current input session).
//
// Ownership: the device holds a shared reference to the bus it was given.
// Threads: both calls come from the DeckLink capture callback thread, with no device lock held; they
// must not block on the device. The byte pointers are valid only during the call.

#include <cstddef>
#include <cstdint>

// One timed packet published on the bus: interleaved PCM at 48 kHz, its time in 48 kHz sample frames
// on the card's clock, and the host time at which the callback saw it.
struct QMCaptureAudioBusPacket {
    std::int64_t deviceID = 0;
    std::uint64_t routeToken = 0;
    std::uint64_t publicationToken = 0;
    const void* bytes = nullptr;
    std::size_t byteCount = 0;
    std::int64_t sampleFrames = 0;
    double sampleRate = 48000.0;
    std::int32_t channels = 0;
    std::int32_t bitsPerSample = 0;
    std::int64_t packetTime = 0;
    std::uint64_t hostNanoseconds = 0;
};

class QMCaptureAudioBus {
public:
    virtual ~QMCaptureAudioBus() = default;
    virtual void feedSamples(std::int64_t deviceID, const void* bytes, std::size_t byteCount,
                             std::int32_t channels, std::int32_t bitsPerSample, double sampleRate) = 0;
    virtual void publish(const QMCaptureAudioBusPacket& packet) = 0;
};

#pragma once
// One routed audio packet as taken from the audio bus, and what one take of the device's routed audio
// answers; the audio bus itself lives with the audio core. The length of a packet's samples counts
// toward what a pre-record entry or a buffered take holds.
// Plain values: moved, never shared; any thread.

#include "Recording/QMRecordingMediaTime.h"

#include <cstdint>
#include <optional>
#include <vector>

struct QMAudioPacketSnapshot {
    std::vector<std::uint8_t> bytes;
    std::int64_t frames = 0;
    double sampleRate = 0;
    std::int32_t channels = 0;
    std::int32_t bitsPerSample = 0;
    std::int64_t captureTime = 0;
    std::optional<std::int64_t> recordingTime;
    QMRecordingMediaTime pcmFillPoint = QMRecordingMediaTime::invalid();
};

// The answer of the audio bus for one device: whether its audio is routed, the packets routed to it
// since the last take, whether the routed queue overflowed meanwhile, and the route's source (0 none).
struct QMRoutedAudioTake {
    bool routed = false;
    std::vector<QMAudioPacketSnapshot> packets;
    bool discontinuity = false;
    std::uint64_t sourceDeviceID = 0;
};

// Where a device takes its routed audio from: the audio bus, called with the device's identifier and
// audio route token. Called on the capture callback thread.
class QMRoutedAudioSource {
public:
    virtual ~QMRoutedAudioSource() = default;
    virtual QMRoutedAudioTake consumeRoutedPackets() = 0;
};

#pragma once
// One capture callback's media and metadata as the pre-record ring holds it and as the recording media
// queue and buffered takes pass it on. The picture and the card's audio are counted references to the
// runtime's own frame and packet: an entry never copies media.
//
// Ownership: an entry owns one reference to each of its frame and packet, its timecode text and its
// routed packets. It is moved, never copied; the moved-from entry keeps its other values but no media.
// Threads: an entry is used by one thread at a time.

#include "Recording/QMAudioPacketSnapshot.h"
#include "Recording/QMD1PCMFill.h"
#include "Recording/QMRecordingStreamClockReceipt.h"

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct QMPreRecordEntry {
    QMD1PCMFill::Permit pcmFillPermit;
    bool followedByAudioDiscontinuity = false;
    com_ptr<IDeckLinkVideoInputFrame> videoFrame;   // none for an audio-only entry
    com_ptr<IDeckLinkAudioInputPacket> audioPacket; // none when the device's audio is routed
    std::int64_t frameTime = 0;                     // stream time in the device's time scale
    QMRecordingStreamClockReceipt streamClockReceipt;
    std::int64_t frameDuration = 0;   // 0 without video
    std::int64_t audioPacketTime = 0; // 48 kHz sample frames
    bool audioPaired = false;
    std::uint64_t routeSource = 0;
    std::string timecodeText;
    bool routed = false;
    std::vector<QMAudioPacketSnapshot> routedPackets;
    QMFrameSignalReceipt signalReceipt;
    std::uint64_t sourceContractGeneration = 0;
    std::int32_t pictureStructure = -1; // -1 unknown
    std::uint64_t lifecycleGeneration = 0;
    std::uint64_t uptime = 0;         // raw uptime nanoseconds when the entry was made
    std::uint64_t preRecordEpoch = 0; // 0 outside the ring

    QMPreRecordEntry() = default;
    QMPreRecordEntry(const QMPreRecordEntry&) = delete;
    QMPreRecordEntry& operator=(const QMPreRecordEntry&) = delete;
    QMPreRecordEntry(QMPreRecordEntry&& other) noexcept { moveFrom(other); }
    QMPreRecordEntry& operator=(QMPreRecordEntry&& other) noexcept {
        if (this != &other) {
            moveFrom(other);
        }
        return *this;
    }
    ~QMPreRecordEntry() = default;

    // The audio blocks the entry carries: its routed packets when its audio is routed, else its card
    // packet when it has one.
    std::uint64_t bufferedAudioBlockCount() const {
        if (routed) {
            return routedPackets.size();
        }
        return audioPacket ? 1 : 0;
    }

private:
    void moveFrom(QMPreRecordEntry& other) noexcept {
        pcmFillPermit = other.pcmFillPermit;
        followedByAudioDiscontinuity = other.followedByAudioDiscontinuity;
        videoFrame = std::exchange(other.videoFrame, nullptr);
        audioPacket = std::exchange(other.audioPacket, nullptr);
        frameTime = other.frameTime;
        streamClockReceipt = other.streamClockReceipt;
        frameDuration = other.frameDuration;
        audioPacketTime = other.audioPacketTime;
        audioPaired = other.audioPaired;
        routeSource = other.routeSource;
        timecodeText = std::exchange(other.timecodeText, std::string{});
        routed = other.routed;
        routedPackets = std::exchange(other.routedPackets, std::vector<QMAudioPacketSnapshot>{});
        signalReceipt = other.signalReceipt;
        sourceContractGeneration = other.sourceContractGeneration;
        pictureStructure = other.pictureStructure;
        lifecycleGeneration = other.lifecycleGeneration;
        uptime = other.uptime;
        preRecordEpoch = other.preRecordEpoch;
    }
};

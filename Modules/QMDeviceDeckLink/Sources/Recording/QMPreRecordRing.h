#pragma once
// The pre-record ring of one DeckLink capture device: while the device captures but does not record,
// the last few seconds of media wait here so a take can begin before the record command arrived. At
// record start the ring is taken whole. Entries hold references to the runtime's frames and packets,
// never copies; the ring is bounded by stream time (the pre-record seconds), by count (3600) and by
// size (512 MiB).
//
// Ownership: a member of the capture device; the entries it holds own their media references.
// Threads: pushPreRecord runs on the capture callback thread; the other members may be called from any
// thread. The ring is touched only under preRecordMutex, which is never held while routed audio is
// taken or the stream clock is asked; the seconds and the epoch are atomics read without it.

#include "Recording/QMAudioPacketSnapshot.h"
#include <QMDeviceDeckLink/Input/QMFrameSignalReceipt.h>
#include "Recording/QMPreRecordEntry.h"

#include <QMDeckLinkSDK/DeckLinkComPtr.h>
#include <QMDeckLinkSDK/DeckLinkInterfaces.h>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

class QMRecordingTimeline;

// One capture callback's media as pushed into the ring.
struct QMPreRecordFrame {
    com_ptr<IDeckLinkVideoInputFrame> videoFrame;   // none for an audio packet without video
    com_ptr<IDeckLinkAudioInputPacket> audioPacket; // the card's packet, or none
    std::int64_t frameTime = 0;
    std::int64_t frameDuration = 0;
    std::int64_t timeScale = 0;
    std::int64_t audioPacketTime = 0; // 48 kHz units
    bool audioPresent = false;
    std::string timecodeText;
    QMFrameSignalReceipt signalReceipt;
    std::uint64_t sourceContractGeneration = 0;
    std::int32_t pictureStructure = -1;
    std::uint64_t lifecycleGeneration = 0;
};

// What a push needs of the device around the ring.
struct QMPreRecordDeviceContext {
    QMRecordingTimeline& timeline;
    QMRoutedAudioSource& routedAudio;
    std::uint64_t deviceID = 0;
    std::int32_t audioChannels = 0;
    std::int32_t audioBitsPerSample = 0;
};

class QMPreRecordRing {
public:
    QMPreRecordRing() = default;
    QMPreRecordRing(const QMPreRecordRing&) = delete;
    QMPreRecordRing& operator=(const QMPreRecordRing&) = delete;

    std::mutex preRecordMutex;

    // Stores the seconds; 0 or less also advances the pre-record epoch, which empties the ring at the
    // next push and drops any push under way.
    void setPreRecordSeconds(std::int32_t seconds);
    std::int32_t preRecordSeconds() const { return preRecordSeconds_.load(std::memory_order_acquire); }
    std::uint64_t preRecordEpoch() const { return preRecordEpoch_.load(std::memory_order_acquire); }

    // Makes an entry of the frame and keeps it, evicting what the bounds no longer allow.
    void pushPreRecord(QMPreRecordFrame frame, const QMPreRecordDeviceContext& device);

    // With preRecordMutex held: empties the ring when pre-record was switched off since the ring's
    // contents were made; answers whether pre-record is on.
    bool discardPreRecordRingAcrossDisableLocked(std::deque<QMPreRecordEntry>& discarded);

    // Marks the newest entry as followed by an audio discontinuity; the ring then neither grows nor
    // evicts until it is emptied. False when the ring is empty.
    bool markNewestFollowedByAudioDiscontinuity();

    // Takes every entry out, oldest first, leaving the ring empty (record start).
    std::deque<QMPreRecordEntry> takeWholeRing();
    // Destroys every entry (audio route change, device teardown).
    void emptyRing();

    std::size_t entryCount();
    std::uint64_t ringEpoch();

private:
    static std::uint64_t entryBytes(const QMPreRecordEntry& entry, std::int32_t channels,
                                    std::int32_t bitsPerSample);

    std::atomic<std::int32_t> preRecordSeconds_{0};
    std::atomic<std::uint64_t> preRecordEpoch_{0};
    std::deque<QMPreRecordEntry> ring_; // under preRecordMutex; oldest at the front
    std::uint64_t ringEpoch_ = 0;       // under preRecordMutex
};

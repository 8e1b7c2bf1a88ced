#include "Recording/QMPreRecordRing.h"

#include "Recording/QMRecordingIntegrity.h"
#include "Recording/QMRecordingTimeline.h"

#include <limits>

namespace {

// frame time − time scale × seconds, held at the lowest time when it would not fit.
std::int64_t evictionCutoff(std::int64_t frameTime, std::int64_t timeScale, std::int32_t seconds) {
    __extension__ typedef __int128 Int128;
    const Int128 cutoff = static_cast<Int128>(frameTime) - static_cast<Int128>(timeScale) * seconds;
    constexpr Int128 lowest = std::numeric_limits<std::int64_t>::min();
    return cutoff < lowest ? std::numeric_limits<std::int64_t>::min() : static_cast<std::int64_t>(cutoff);
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                             : a + b;
}

} // namespace

void QMPreRecordRing::setPreRecordSeconds(std::int32_t seconds) {
    preRecordSeconds_.store(seconds, std::memory_order_seq_cst);
    if (seconds <= 0) {
        preRecordEpoch_.fetch_add(1, std::memory_order_seq_cst);
    }
}

bool QMPreRecordRing::discardPreRecordRingAcrossDisableLocked(std::deque<QMPreRecordEntry>& discarded) {
    const bool enabled = preRecordSeconds_.load(std::memory_order_seq_cst) > 0;
    const std::uint64_t epoch = preRecordEpoch_.load(std::memory_order_seq_cst);
    if (enabled && epoch == ringEpoch_) {
        return true;
    }
    for (QMPreRecordEntry& entry : ring_) {
        discarded.push_back(std::move(entry));
    }
    ring_.clear();
    ringEpoch_ = epoch;
    return enabled;
}

std::uint64_t QMPreRecordRing::entryBytes(const QMPreRecordEntry& entry, std::int32_t channels,
                                          std::int32_t bitsPerSample) {
    const std::int64_t rowBytes = entry.videoFrame ? entry.videoFrame->GetRowBytes() : 0;
    const std::int64_t height = entry.videoFrame ? entry.videoFrame->GetHeight() : 0;
    const std::int64_t sampleFrames = entry.audioPacket ? entry.audioPacket->GetSampleFrameCount() : 0;
    std::uint64_t bytes =
        QMRecordingIntegrity::preRecordEntryBytes(rowBytes, height, sampleFrames, channels, bitsPerSample);
    for (const QMAudioPacketSnapshot& packet : entry.routedPackets) {
        bytes = saturatingAdd(bytes, packet.bytes.size());
    }
    return bytes;
}

void QMPreRecordRing::pushPreRecord(QMPreRecordFrame frame, const QMPreRecordDeviceContext& device) {
    const std::uint64_t epoch = preRecordEpoch_.load(std::memory_order_acquire);
    const std::uint64_t uptime = device.timeline.recordingStreamClockUptimeNanos();
    const std::int32_t seconds = preRecordSeconds_.load(std::memory_order_acquire);

    // Entries leaving the ring are destroyed after the lock is released: that is where the runtime's
    // frames and packets go back to the driver.
    std::deque<QMPreRecordEntry> released;
    if (seconds < 1) {
        std::lock_guard lock(preRecordMutex);
        discardPreRecordRingAcrossDisableLocked(released);
        return;
    }
    if (frame.timeScale <= 0) {
        std::lock_guard lock(preRecordMutex);
        released.swap(ring_);
        return;
    }

    QMRoutedAudioTake routedAudio = device.routedAudio.consumeRoutedPackets();
    const bool hasVideo = static_cast<bool>(frame.videoFrame);
    const bool audioPaired = !routedAudio.routed && frame.audioPacket && frame.audioPresent;
    const std::int64_t sampleFrames = frame.audioPacket ? frame.audioPacket->GetSampleFrameCount() : 0;

    QMPreRecordEntry entry;
    entry.streamClockReceipt = device.timeline.recordingStreamClockReceipt(
        {hasVideo, frame.frameTime, frame.frameDuration, frame.timeScale, audioPaired, frame.audioPacketTime,
         sampleFrames},
        true, 0);
    entry.videoFrame = std::move(frame.videoFrame);
    if (!routedAudio.routed) {
        entry.audioPacket = std::move(frame.audioPacket);
    }
    entry.frameTime = frame.frameTime;
    entry.frameDuration = hasVideo ? frame.frameDuration : 0;
    entry.audioPacketTime = frame.audioPacketTime;
    entry.audioPaired = audioPaired;
    entry.routed = routedAudio.routed;
    entry.routeSource =
        routedAudio.routed && routedAudio.sourceDeviceID != 0 ? routedAudio.sourceDeviceID : device.deviceID;
    if (routedAudio.routed && routedAudio.sourceDeviceID != 0) {
        entry.routedPackets = std::move(routedAudio.packets);
    }
    if (hasVideo) {
        entry.timecodeText = std::move(frame.timecodeText);
        entry.signalReceipt = frame.signalReceipt;
        entry.pictureStructure = frame.pictureStructure;
    }
    entry.sourceContractGeneration = frame.sourceContractGeneration;
    entry.lifecycleGeneration = frame.lifecycleGeneration;
    entry.uptime = uptime;
    entry.preRecordEpoch = epoch;

    if (!hasVideo && (entry.routed ? entry.routedPackets.empty() : !entry.audioPacket)) {
        return;
    }

    std::lock_guard lock(preRecordMutex);
    if (!discardPreRecordRingAcrossDisableLocked(released) || entry.preRecordEpoch != ringEpoch_) {
        released.push_back(std::move(entry));
        return;
    }
    if (!ring_.empty() && ring_.back().followedByAudioDiscontinuity) {
        released.push_back(std::move(entry));
        return;
    }
    const std::int64_t cutoff = evictionCutoff(entry.frameTime, frame.timeScale, seconds);
    ring_.push_back(std::move(entry));

    std::uint64_t bytesHeld = 0;
    for (const QMPreRecordEntry& held : ring_) {
        bytesHeld =
            saturatingAdd(bytesHeld, entryBytes(held, device.audioChannels, device.audioBitsPerSample));
    }
    while (!ring_.empty() && QMRecordingIntegrity::preRecordShouldEvict(ring_.front().frameTime, cutoff,
                                                                        ring_.size(), bytesHeld)) {
        const std::uint64_t frontBytes =
            entryBytes(ring_.front(), device.audioChannels, device.audioBitsPerSample);
        bytesHeld = frontBytes > bytesHeld ? 0 : bytesHeld - frontBytes;
        released.push_back(std::move(ring_.front()));
        ring_.pop_front();
    }
}

bool QMPreRecordRing::markNewestFollowedByAudioDiscontinuity() {
    std::lock_guard lock(preRecordMutex);
    if (ring_.empty()) {
        return false;
    }
    ring_.back().followedByAudioDiscontinuity = true;
    return true;
}

std::deque<QMPreRecordEntry> QMPreRecordRing::takeWholeRing() {
    std::deque<QMPreRecordEntry> taken;
    std::lock_guard lock(preRecordMutex);
    taken.swap(ring_);
    return taken;
}

void QMPreRecordRing::emptyRing() {
    std::deque<QMPreRecordEntry> released;
    std::lock_guard lock(preRecordMutex);
    released.swap(ring_);
}

std::size_t QMPreRecordRing::entryCount() {
    std::lock_guard lock(preRecordMutex);
    return ring_.size();
}

std::uint64_t QMPreRecordRing::ringEpoch() {
    std::lock_guard lock(preRecordMutex);
    return ringEpoch_;
}

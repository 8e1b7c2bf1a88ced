#include "Recording/QMBufferedLiveAdmission.h"

#include "Recording/QMRecordingIntegrity.h"
#include "Recording/QMWriterFrameSignalAppendDecision.h"

#include <algorithm>
#include <limits>

std::atomic<std::uint64_t> kQMBufferedTakesPumpingInProcess{0};
std::atomic<std::uint64_t> kQMBufferedExtraLiveBytesInProcess{0};

bool QMBufferedWriterGeneration::anyLiveMXFWriter() const {
    return std::any_of(writers.begin(), writers.end(),
                       [](const auto& writer) { return writer && writer->isLiveMXF(); });
}

namespace QMBufferedLiveAdmission {
namespace {

constexpr std::uint64_t kMaximum = std::numeric_limits<std::uint64_t>::max();
constexpr double kCardAudioSampleRate = 48'000.0;

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > kMaximum - b ? kMaximum : a + b;
}

// a × b, or none when it does not fit.
std::optional<std::uint64_t> multiplied(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kMaximum / a) {
        return std::nullopt;
    }
    return a * b;
}

void addDrops(QMBufferedTake& take, bool video, std::uint64_t audioBlocks) {
    take.droppedVideoFrames = saturatingAdd(take.droppedVideoFrames, video ? 1 : 0);
    take.droppedAudioBlocks = saturatingAdd(take.droppedAudioBlocks, audioBlocks);
}

void reportLostMedia(QMBufferedTakeDevice& device, bool video, std::uint64_t audioBlocks) {
    if (video) {
        device.checkWriteResult(QMWriteResult::videoFrameLost);
    }
    for (std::uint64_t block = 0; block < audioBlocks; ++block) {
        device.checkWriteResult(QMWriteResult::audioBlockLost);
    }
}

// The bytes of the entry's audio, or none when they cannot be counted.
std::optional<std::uint64_t> audioBytesOf(QMBufferedTakeDevice& device, const QMPreRecordEntry& entry) {
    std::uint64_t bytes = 0;
    if (entry.audioPacket) {
        const QMBufferedAudioFormat format = device.bufferedAdmissionAudioFormat();
        const long sampleFrames = entry.audioPacket->GetSampleFrameCount();
        if (format.bitsPerSample <= 0 || format.bitsPerSample % 8 != 0 || sampleFrames < 0 ||
            format.channels < 0) {
            return std::nullopt;
        }
        const auto samples =
            multiplied(static_cast<std::uint64_t>(sampleFrames), static_cast<std::uint64_t>(format.channels));
        const auto packetBytes =
            samples ? multiplied(*samples, static_cast<std::uint64_t>(format.bitsPerSample / 8))
                    : std::nullopt;
        if (!packetBytes) {
            return std::nullopt;
        }
        bytes = *packetBytes;
    }
    for (const QMAudioPacketSnapshot& packet : entry.routedPackets) {
        if (packet.bytes.size() > kMaximum - bytes) {
            return std::nullopt;
        }
        bytes += packet.bytes.size();
    }
    return bytes;
}

std::uint64_t videoByteBudgetFor(std::uint64_t largestVideoFrame) {
    return QMBufferedTake::kVideoBudgetFramesOfLargest * std::clamp(largestVideoFrame,
                                                                    QMBufferedTake::kLargestFrameFloor,
                                                                    QMBufferedTake::kLargestFrameCeiling);
}

bool formatMatches(IDeckLinkVideoInputFrame& frame, std::int32_t pictureStructure,
                   const QMBufferedWriterGeneration& generation) {
    return frame.GetWidth() == generation.videoWidth && frame.GetHeight() == generation.videoHeight &&
           frame.GetPixelFormat() == generation.pixelFormat &&
           pictureStructure == generation.pictureStructure;
}

// One admission, from the take's lock to its answer.
class Admission {
public:
    Admission(QMBufferedTakeDevice& device, const std::shared_ptr<QMBufferedTake>& take,
              QMPreRecordEntry& entry)
        : device_(device), take_(take), entry_(entry), lock_(take->mutex), hasVideo_(entry.videoFrame),
          audioBlocks_(entry.bufferedAudioBlockCount()) {}

    bool run(std::int64_t timeScale, std::uint64_t pauseEpoch, std::uint64_t sourceAuthorityEpoch,
             bool synthetic, const QMBufferedLiveProcessBudget& budget);

private:
    bool countedDrop(std::uint64_t writerGeneration);
    bool fail();
    bool stopForContractChange(const QMBufferedWriterGeneration& generation);

    QMBufferedTakeDevice& device_;
    const std::shared_ptr<QMBufferedTake>& take_;
    QMPreRecordEntry& entry_;
    std::unique_lock<std::mutex> lock_;
    const bool hasVideo_;
    const std::uint64_t audioBlocks_;
};

bool Admission::run(std::int64_t timeScale, std::uint64_t pauseEpoch, std::uint64_t sourceAuthorityEpoch,
                    bool synthetic, const QMBufferedLiveProcessBudget& budget) {
    QMBufferedTake& take = *take_;
    if (take.admissionClosed || take.terminal) {
        if (hasVideo_) {
            device_.invalidateNativeMediaPositionLatest();
        }
        if (take.countDrops || take.terminal) {
            addDrops(take, hasVideo_, audioBlocks_);
        }
        return false;
    }
    const std::shared_ptr<const QMBufferedWriterGeneration> generation = take.writerGeneration;
    if (!generation) {
        return fail();
    }
    if (timeScale < 1) {
        return hasVideo_ ? countedDrop(generation->writerGeneration) : fail();
    }

    std::uint64_t videoBytes = 0;
    if (hasVideo_) {
        IDeckLinkVideoInputFrame& frame = *entry_.videoFrame;
        const bool matches = !synthetic || formatMatches(frame, entry_.pictureStructure, *generation);
        const QMWriterFrameSignalAppendDecision decision = QMWriterFrameSignalAppendDecisionForPacket(
            entry_.signalReceipt, entry_.sourceContractGeneration, generation->contractReceipt,
            generation->writerGeneration, generation->contractRequired, generation->contractReceipt,
            generation->writerGeneration, generation->contractRequired, generation->anyLiveMXFWriter());
        switch (decision) {
        case QMWriterFrameSignalAppendDecision::noWriterGeneration:
        case QMWriterFrameSignalAppendDecision::writerContractChanged:
            return fail();
        default:
            break;
        }
        if (synthetic && sourceAuthorityEpoch == 0) {
            return false;
        }
        if (decision == QMWriterFrameSignalAppendDecision::sourceContractChanged ||
            decision == QMWriterFrameSignalAppendDecision::interpretationChanged) {
            return stopForContractChange(*generation);
        }
        const bool writable = matches && entry_.frameTime >= 0 && entry_.frameDuration >= 1 &&
                              entry_.pictureStructure != -1 &&
                              QMWriterFrameSignalAppendDecisionAllowsWrite(decision) &&
                              (frame.GetFlags() & bmdFrameHasNoInputSource) == 0;
        if (!writable) {
            return countedDrop(generation->writerGeneration);
        }
        const long rowBytes = frame.GetRowBytes();
        const long height = frame.GetHeight();
        const auto bytes = rowBytes < 1 || height < 1 ? std::nullopt
                                                      : multiplied(static_cast<std::uint64_t>(rowBytes),
                                                                   static_cast<std::uint64_t>(height));
        if (!bytes) {
            return fail();
        }
        videoBytes = *bytes;
    }

    const std::optional<std::uint64_t> audioBytes = audioBytesOf(device_, entry_);
    if (!audioBytes) {
        return fail();
    }

    take.largestVideoFrame = std::max(take.largestVideoFrame, videoBytes);
    take.videoByteBudget = videoByteBudgetFor(take.largestVideoFrame);
    const std::uint64_t itemBytes = saturatingAdd(videoBytes, *audioBytes);
    if (videoBytes > take.videoByteBudget || take.queuedVideoBytes > take.videoByteBudget - videoBytes ||
        *audioBytes > QMBufferedTake::kAudioByteBudget ||
        take.queuedAudioBytes > QMBufferedTake::kAudioByteBudget - *audioBytes || itemBytes > budget.limit) {
        return fail();
    }

    const std::uint64_t takeQueuedBytes = saturatingAdd(take.queuedVideoBytes, take.queuedAudioBytes);
    std::uint64_t extraLiveBytes = budget.extraLiveBytes.load(std::memory_order_acquire);
    const std::uint64_t pumpingTakes = budget.pumpingTakes.load(std::memory_order_acquire);
    for (;;) {
        if (QMRecordingIntegrity::bufferedLiveAdmissionMustYield(extraLiveBytes, itemBytes, budget.limit,
                                                                 takeQueuedBytes, pumpingTakes)) {
            return fail();
        }
        if (budget.extraLiveBytes.compare_exchange_weak(
                extraLiveBytes, saturatingAdd(extraLiveBytes, itemBytes), std::memory_order_acq_rel)) {
            break;
        }
    }

    const std::int64_t frameDuration = entry_.frameDuration;
    const std::uint64_t captureGeneration = entry_.lifecycleGeneration;
    take.queuedVideoBytes += videoBytes;
    take.queuedAudioBytes += *audioBytes;
    try {
        QMBufferedMediaItem item;
        item.entry = std::move(entry_);
        item.writerGeneration = generation;
        item.timeScale = timeScale;
        item.pauseEpoch = pauseEpoch;
        item.takeGeneration = take.takeGeneration;
        item.sourceAuthorityEpoch = synthetic ? sourceAuthorityEpoch : 0;
        item.synthetic = synthetic;
        item.videoBytes = videoBytes;
        item.audioBytes = *audioBytes;
        take.items.push_back(std::move(item));
    } catch (...) {
        take.queuedVideoBytes -= videoBytes;
        take.queuedAudioBytes -= *audioBytes;
        budget.extraLiveBytes.fetch_sub(itemBytes, std::memory_order_acq_rel);
        return fail();
    }
    if (hasVideo_ && take.nativeMediaPositions) {
        take.items.back().nativeMediaPositionToken = QMNativeMediaPositions::seal(
            take.nativeMediaPositions, generation->writers, generation->writerGeneration, captureGeneration,
            frameDuration, timeScale, synthetic);
    }
    lock_.unlock();
    take.changed.notify_all();
    return true;
}

bool Admission::countedDrop(std::uint64_t writerGeneration) {
    if (entry_.uptime == 0) {
        return fail();
    }
    addDrops(*take_, hasVideo_, audioBlocks_);
    lock_.unlock();
    if (hasVideo_) {
        device_.invalidateNativeMediaPositionLatest();
        device_.noteUpstreamVideoDrop(entry_.uptime, writerGeneration);
    }
    reportLostMedia(device_, hasVideo_, audioBlocks_);
    return false;
}

bool Admission::fail() {
    lock_.unlock();
    failAdmission(device_, take_, hasVideo_, audioBlocks_);
    return false;
}

bool Admission::stopForContractChange(const QMBufferedWriterGeneration& generation) {
    addDrops(*take_, hasVideo_, audioBlocks_);
    const std::uint64_t takeGeneration = take_->takeGeneration;
    lock_.unlock();
    device_.noteWriterGenerationStoppedForContractChange(generation.writerGeneration);
    device_.invalidateNativeMediaPositionLatest();
    reportLostMedia(device_, hasVideo_, audioBlocks_);
    device_.requestBufferedAutoStop(takeGeneration, QMBufferedTakeTerminalReason::signalContractChanged,
                                    generation.writerGeneration);
    return false;
}

// The seconds of media an item still holds for the drain deadline.
double queuedSeconds(const QMBufferedMediaItem& item) {
    if (item.retireMarker) {
        return 0;
    }
    if (item.entry.videoFrame) {
        return item.timeScale > 0
                   ? static_cast<double>(item.entry.frameDuration) / static_cast<double>(item.timeScale)
                   : 0;
    }
    if (item.entry.audioPacket) {
        return static_cast<double>(item.entry.audioPacket->GetSampleFrameCount()) / kCardAudioSampleRate;
    }
    return 0;
}

} // namespace

bool admit(QMBufferedTakeDevice& device, const std::shared_ptr<QMBufferedTake>& take, QMPreRecordEntry entry,
           std::int64_t timeScale, std::uint64_t pauseEpoch, std::uint64_t sourceAuthorityEpoch,
           bool synthetic, const QMBufferedLiveProcessBudget& budget) {
    if (!take) {
        return false;
    }
    return Admission(device, take, entry).run(timeScale, pauseEpoch, sourceAuthorityEpoch, synthetic, budget);
}

void closeAdmission(QMBufferedTakeDevice& device, const std::shared_ptr<QMBufferedTake>& take,
                    bool finalize) {
    if (!take) {
        return;
    }
    {
        std::lock_guard guard(take->mutex);
        if (take->admissionClosed) {
            return;
        }
        take->admissionClosed = true;
        take->finalize = finalize;
        if (finalize) {
            device.setHasActiveRecording();
        }
        // Closed, not forgotten: the pump still settles the positions of the items it drains.
        QMNativeMediaPositions::close(take->nativeMediaPositions);
        double seconds = 0;
        for (const QMBufferedMediaItem& item : take->items) {
            seconds += queuedSeconds(item);
        }
        const double drainSeconds = std::clamp(2 * seconds + 5, 15.0, 60.0);
        take->drainDeadline =
            device.steadyNow() + std::chrono::milliseconds(static_cast<std::int64_t>(drainSeconds * 1000));
    }
    take->changed.notify_all();
}

void failAdmission(QMBufferedTakeDevice& device, const std::shared_ptr<QMBufferedTake>& take,
                   bool videoOffered, std::uint64_t audioBlocksOffered) {
    if (!take) {
        return;
    }
    if (videoOffered) {
        device.invalidateNativeMediaPositionLatest();
    }
    bool alreadyEnded = false;
    std::uint64_t takeGeneration = 0;
    {
        std::lock_guard guard(take->mutex);
        alreadyEnded = take->admissionClosed || take->failed;
        take->failed = true;
        take->countDrops = true;
        addDrops(*take, videoOffered, audioBlocksOffered);
        takeGeneration = take->takeGeneration;
    }
    device.reserveBufferedTakeStop(takeGeneration);
    closeAdmission(device, take, true);
    if (!alreadyEnded) {
        device.raiseDeviceError(QMDeviceError::recordingStoppedTakingFrames);
    }
    reportLostMedia(device, videoOffered, audioBlocksOffered);
}

bool requestAutoStopWithBoundaryHeld(QMBufferedTakeDevice& device,
                                     const std::shared_ptr<QMBufferedTake>& currentTake,
                                     std::uint64_t takeGeneration, QMBufferedTakeTerminalReason reason,
                                     std::uint64_t writerGeneration) {
    if (!currentTake || (takeGeneration != 0 && takeGeneration != currentTake->takeGeneration)) {
        return false;
    }
    const bool terminal = reason != QMBufferedTakeTerminalReason::none;
    if (terminal) {
        std::shared_ptr<const QMBufferedWriterGeneration> generation;
        {
            std::lock_guard guard(currentTake->mutex);
            generation = currentTake->writerGeneration;
        }
        if (writerGeneration == 0 || !generation || generation->writerGeneration != writerGeneration) {
            return false;
        }
    } else if (takeGeneration == 0) {
        return false;
    }
    if (!device.reserveBufferedTakeStop(currentTake->takeGeneration)) {
        return false;
    }
    if (terminal) {
        std::lock_guard guard(currentTake->mutex);
        currentTake->terminalReason = reason;
        currentTake->terminalWriterGeneration = writerGeneration;
    }
    closeAdmission(device, currentTake, true);
    return true;
}

} // namespace QMBufferedLiveAdmission

// The recording media queue of a DeckLink capture device: while a take records, each capture callback's
// frame and card audio become one work item on the device's serial writer queue, in callback order.
// The queue is bounded by the backlog budget (per device: frames and bytes; per process: bytes); what
// does not fit is dropped in the callback and counted, so a slow disk never stalls the card.
// Each frame queued for the writers carries a native media position token, settled with where the
// writers put it; a frame dropped before the writers forgets the latest position instead.

#include "Device/QMCaptureDeviceInputSide.h"
#include "Device/QMCaptureDeviceRecordingMedia.h"
#include "Device/QMDeckLinkConsole.h"
#include "Input/QMWriterCallbackFailureLog.h"

#include <QMDeviceDeckLink/Device/QMCaptureDevice.h>
#include <QMDispatch/QMUptimeClock.h>
#include <exception>
#include <limits>

namespace {

constexpr std::int32_t kAudioOnlyItemLimit = 128;
constexpr std::uint64_t kDropLogIntervalMilliseconds = 1001;
constexpr std::int64_t kCardAudioTimeScale = 48'000;

// True for the one caller that moves the last log time on by at least the interval.
bool claimDropLog(std::atomic<std::uint64_t>& lastMilliseconds) {
    const std::uint64_t now = QMUptimeNanoseconds() / 1'000'000;
    std::uint64_t last = lastMilliseconds.load(std::memory_order_acquire);
    return (last == 0 || now - last >= kDropLogIntervalMilliseconds) &&
           lastMilliseconds.compare_exchange_strong(last, now == 0 ? 1 : now, std::memory_order_acq_rel);
}

// Bytes of a picture (row bytes × height), or 0 when that is not a positive 64-bit value.
std::uint64_t pictureBytes(const QMPixelBuffer& picture) {
    const auto rowBytes = static_cast<std::uint64_t>(picture.bytesPerRow());
    const auto height = static_cast<std::uint64_t>(picture.height());
    if (rowBytes == 0 || height == 0 || rowBytes > std::numeric_limits<std::uint64_t>::max() / height) {
        return 0;
    }
    return rowBytes * height;
}

template <typename Write> void writeContained(const char* tag, Write&& write) noexcept {
    try {
        write();
    } catch (const std::exception& exception) {
        QMLogWriterCallbackFailureNoThrow(tag, exception.what());
    } catch (...) {
        QMLogWriterCallbackFailureNoThrow(tag, "unknown");
    }
}

// Gives a reserved frame back when its work item ran or was never queued.
class VideoReservation {
public:
    VideoReservation(std::shared_ptr<QMCaptureDeviceInputSide> side, std::uint64_t bytes)
        : side_(std::move(side)), bytes_(bytes) {}
    VideoReservation(VideoReservation&& other) noexcept
        : side_(std::move(other.side_)), bytes_(std::exchange(other.bytes_, 0)) {}
    VideoReservation(const VideoReservation&) = delete;
    VideoReservation& operator=(const VideoReservation&) = delete;
    VideoReservation& operator=(VideoReservation&&) = delete;
    ~VideoReservation() {
        if (side_ && bytes_ != 0) {
            side_->backlog.releaseVideo(bytes_);
        }
    }

private:
    std::shared_ptr<QMCaptureDeviceInputSide> side_;
    std::uint64_t bytes_;
};

// Settles a queued frame's media position exactly once: with the writers' positions when its work item
// ran, as failed when the item never ran (so no request waits for ever).
class MediaPositionSettlement {
public:
    MediaPositionSettlement(QMCaptureDevice& device, std::shared_ptr<QMNativeMediaPositionState> state,
                            std::shared_ptr<QMNativeMediaPositionToken> token)
        : device_(device), state_(std::move(state)), token_(std::move(token)) {}
    MediaPositionSettlement(const MediaPositionSettlement&) = delete;
    MediaPositionSettlement& operator=(const MediaPositionSettlement&) = delete;
    ~MediaPositionSettlement() { settle({}, QMNativeMediaPositionStatus::failed); }

    void settle(const std::vector<QMVideoAppendPosition>& positions, QMNativeMediaPositionStatus status) {
        if (token_) {
            device_.settleNativeMediaPositionVideo(state_, std::exchange(token_, nullptr), positions, status);
        }
    }

private:
    QMCaptureDevice& device_;
    std::shared_ptr<QMNativeMediaPositionState> state_;
    std::shared_ptr<QMNativeMediaPositionToken> token_;
};

} // namespace

bool QMCaptureDevice::takeIsCurrent(std::uint64_t writerGeneration) const {
    return writerGeneration != 0 &&
           inputSide_->take.writerGeneration.load(std::memory_order_acquire) == writerGeneration;
}

std::optional<QMDeviceError> QMCaptureDevice::enqueueRecordingMedia(RecordingMedia media) {
    std::optional<QMDeviceError> report;
    QMCaptureDeviceInputSide& side = *inputSide_;
    if (ioState_.load(std::memory_order_acquire) != QMDeviceIOState::recording ||
        !side.lifecycleSnapshotIsCurrent(media.lifecycleGeneration) || (media.pauseState & 1) != 0) {
        return report; // nothing of a paused callback is written, and no drop is counted
    }
    const std::int64_t deviceID = deviceID_.load(std::memory_order_acquire);
    const bool cardAudio = media.audioPacket && media.audioFrames >= 1;
    const bool video = static_cast<bool>(media.picture);
    const auto clock = side.timeline.recordingStreamClockReceipt({video, media.frameTime, media.frameDuration,
                                                                  media.timeScale, cardAudio,
                                                                  media.audioPacketTime, media.audioFrames},
                                                                 true, 0);

    // The picture on the take's video rail; a refused picture takes its callback's audio with it.
    std::int64_t mappedVideo = 0;
    if (video) {
        const auto mapped = side.timeline.mapRecordingTimestamp(
            QMRecordingTimelineRailKind::video, media.frameTime, media.frameDuration, media.timeScale,
            deviceID, media.pauseState, clock.origin);
        if (!mapped) {
            side.counters.refusedBeforeWriter.fetch_add(1, std::memory_order_relaxed);
            qmDeckLinkLog(
                QMDeckLinkLogLevel::error,
                "[QMDeckLink] callback video rejected by recording timeline before writer enqueue id=0x%llx "
                "time=%lld duration=%lld scale=%lld synthetic=%d",
                static_cast<unsigned long long>(deviceID), static_cast<long long>(media.frameTime),
                static_cast<long long>(media.frameDuration), static_cast<long long>(media.timeScale),
                media.synthetic ? 1 : 0);
            invalidateNativeMediaPositionLatest();
            if (claimDropLog(side.counters.lastVideoDropLogMilliseconds)) {
                report = QMDeviceError::frameDropped;
            }
            return report;
        }
        mappedVideo = *mapped;
    }
    std::optional<QMCaptureRecordedAudio> audio;
    if (cardAudio) {
        const auto mapped = side.timeline.mapRecordingTimestamp(
            QMRecordingTimelineRailKind::audio, media.audioPacketTime, media.audioFrames, kCardAudioTimeScale,
            deviceID, media.pauseState, clock.origin);
        if (mapped) {
            audio = QMCaptureRecordedAudio{std::move(media.audioPacket), *mapped, media.audioFrames,
                                           media.audioChannels, media.audioBitsPerSample};
        }
    }

    // The budget of this frame, and its reservation.
    std::optional<VideoReservation> reservation;
    if (video) {
        const std::uint64_t bytes = pictureBytes(*media.picture);
        const auto budget = QMRecordingBacklogBudget::make(
            bytes, media.timeScale, media.frameDuration,
            static_cast<std::int64_t>(side.backlog.recordingDestinationClass()), 1,
            QMRecordingBacklogBudget::deviceAllocation);
        const QMRecordingVideoReservation cause = side.backlog.reserveVideo(bytes, budget);
        side.backlog.observe(budget, cause);
        if (cause == QMRecordingVideoReservation::reserved) {
            reservation.emplace(inputSide_, bytes);
        } else {
            side.counters.refusedBeforeWriter.fetch_add(1, std::memory_order_relaxed);
            side.timeline.videoAxisSuspension()->setSuspended(8, true);
            invalidateNativeMediaPositionLatest();
            if (claimDropLog(side.counters.lastVideoDropLogMilliseconds)) {
                qmDeckLinkLog(
                    QMDeckLinkLogLevel::error,
                    "[QMCaptureDevice] writer 큐 %s frame_cap=%d byte_cap=%llu — 콜백 단계 비디오 드롭 "
                    "(드라이버 프레임 링 보호). device=%lld",
                    QMRecordingVideoReservationText(cause), budget.frameCap,
                    static_cast<unsigned long long>(budget.byteCap), static_cast<long long>(deviceID));
                report = QMDeviceError::frameDropped;
            }
        }
    }

    std::optional<QMDispatchQueue> queue;
    std::vector<std::shared_ptr<QMProResWriter>> writers;
    QMCaptureVideoWriterContract contract;
    std::uint64_t writerGeneration = 0;
    // Final admission: the take is still this one; stateMutex stays held until the item is queued so
    // no stop falls between the check and the hand-over.
    std::unique_lock state(stateMutex_);
    {
        std::lock_guard writer(writerMutex_);
        if (ioState_.load(std::memory_order_acquire) != QMDeviceIOState::recording ||
            !side.lifecycleSnapshotIsCurrent(media.lifecycleGeneration) ||
            !acceptInputCallbacks_.load(std::memory_order_acquire) ||
            physicallyLost_.load(std::memory_order_acquire) || side.take.writerGeneration == 0 ||
            side.take.writers.empty() || !writerQueue_) {
            if (video) {
                invalidateNativeMediaPositionLatest();
            }
            return report; // discarded silently; the reservation is given back
        }
        queue = writerQueue_;
        writers = side.take.writers;
        contract = side.take.contract;
        writerGeneration = side.take.writerGeneration;
    }

    if (reservation) {
        QMCaptureRecordedVideo recorded{std::move(media.picture),
                                        mappedVideo,
                                        media.frameDuration,
                                        media.timeScale,
                                        std::move(media.timecodeText),
                                        media.receipt,
                                        media.sourceContractGeneration,
                                        contract,
                                        media.synthetic};
        const QMPixelBuffer& picture = *recorded.picture;
        std::shared_ptr<QMNativeMediaPositionState> positions;
        std::shared_ptr<QMNativeMediaPositionToken> token;
        if (picture.width() != contract.width || picture.height() != contract.height ||
            picture.pixelFormat() != contract.pixelFormat ||
            media.pictureStructure != contract.pictureStructure ||
            media.frameDuration != contract.frameDuration || media.timeScale != contract.timeScale ||
            media.frameDuration < 1 || media.timeScale < 1) {
            recorded.contract = {}; // outside the writers' contract: the writers append no picture of it
            recorded.contract.pictureStructure = -1;
            invalidateNativeMediaPositionLatest();
        } else {
            positions = nativeMediaPositionState();
            token =
                sealNativeMediaPositionVideo(positions, writers, writerGeneration, media.lifecycleGeneration,
                                             media.frameDuration, media.timeScale, media.synthetic);
        }
        side.counters.videoItemsQueued.fetch_add(1, std::memory_order_relaxed);
        // The item runs before the device's destructor drains the writer queue, so it may use the device.
        queue->async([this, writerGeneration, writers = std::move(writers), recorded = std::move(recorded),
                      audio = std::move(audio),
                      settlement = std::make_shared<MediaPositionSettlement>(*this, std::move(positions),
                                                                             std::move(token)),
                      held = std::make_shared<VideoReservation>(std::move(*reservation))] {
            if (!takeIsCurrent(writerGeneration)) {
                settlement->settle({}, QMNativeMediaPositionStatus::stale);
                return;
            }
            std::vector<QMVideoAppendPosition> appended;
            appended.reserve(writers.size());
            bool anyWritten = false;
            for (const auto& writer : writers) {
                QMVideoAppendPosition position{writer, QMMediaTime::invalidTime()};
                writeContained("DeckLink.writeVideoFrame", [&] {
                    position.presentationTime = writer->writeVideoFrame(recorded, audio);
                    anyWritten = true;
                });
                appended.push_back(std::move(position));
            }
            if (!recorded.synthetic) {
                noteRecordingVideoAppended(writerGeneration);
            }
            // A writer that took the frame without a position reports notReported; one that threw,
            // failed; a stop or rollover since the frame was queued makes the frame's writers stale.
            QMNativeMediaPositionStatus status = QMNativeMediaPositionStatus::failed;
            if (anyWritten) {
                std::lock_guard writer(writerMutex_);
                status = inputSide_->take.writerGeneration == writerGeneration
                             ? QMNativeMediaPositionStatus::notReported
                             : QMNativeMediaPositionStatus::stale;
            }
            settlement->settle(appended, status);
        });
        return report;
    }

    if (!audio) {
        return report;
    }
    if (side.counters.audioOnlyItemsQueued.load(std::memory_order_acquire) >= kAudioOnlyItemLimit) {
        const std::uint64_t dropped =
            side.counters.audioBlocksDropped.fetch_add(1, std::memory_order_relaxed) + 1;
        state.unlock();
        if (claimDropLog(side.counters.lastAudioDropLogMilliseconds)) {
            qmDeckLinkLog(
                QMDeckLinkLogLevel::error,
                "[QMCaptureDevice] writer 큐 오디오 백로그 상한(%d) 초과 — 오디오 블록 드롭(누적 %lld). "
                "device=%lld",
                kAudioOnlyItemLimit, static_cast<long long>(dropped), static_cast<long long>(deviceID));
            report = QMDeviceError::frameDropped;
        }
        return report;
    }
    side.counters.audioOnlyItemsQueued.fetch_add(1, std::memory_order_acq_rel);
    queue->async(
        [this, side = inputSide_, writerGeneration, writers = std::move(writers), audio = std::move(*audio)] {
            if (takeIsCurrent(writerGeneration)) {
                for (const auto& writer : writers) {
                    writeContained("DeckLink.writeAudioPackets", [&] { writer->writeAudioPackets(audio); });
                }
            }
            side->counters.audioOnlyItemsQueued.fetch_sub(1, std::memory_order_acq_rel);
        });
    return report;
}

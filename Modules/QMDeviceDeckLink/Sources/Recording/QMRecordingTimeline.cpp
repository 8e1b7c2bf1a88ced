#include "Recording/QMRecordingTimeline.h"

#include <limits>

namespace {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

constexpr Int128 kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr Int128 kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

bool fitsInt64(Int128 value) {
    return value >= kInt64Min && value <= kInt64Max;
}

bool packetIsPlaceable(std::int64_t time, std::int64_t duration, std::int64_t timeScale) {
    return time >= 0 && duration > 0 && timeScale >= 1 &&
           timeScale <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

std::optional<std::int64_t> QMDeckLinkRecordingTimeline::rescaleNonNegative(std::int64_t value,
                                                                            std::int64_t fromScale,
                                                                            std::int64_t toScale) {
    if (value < 0 || fromScale <= 0 || toScale <= 0) {
        return std::nullopt;
    }
    const Int128 quotient = static_cast<Int128>(value) * toScale / fromScale;
    if (quotient > kInt64Max) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(quotient);
}

QMRecordingTimeline::QMRecordingTimeline(std::function<std::uint64_t()> uptimeNanoseconds)
    : uptimeNanoseconds_(std::move(uptimeNanoseconds)),
      videoAxisSuspension_(std::make_shared<QMWriterVideoLed::VideoAxisSuspension>(uptimeNanoseconds_)) {}

void QMRecordingTimeline::setRecordingPaused(bool paused, std::mutex& recordingBoundaryMutex,
                                             bool boundaryHeld, const QMRecordingPauseEdgeHooks& hooks) {
    std::unique_lock<std::mutex> boundary;
    if (!boundaryHeld) {
        boundary = std::unique_lock(recordingBoundaryMutex);
    }
    std::lock_guard pause(pauseMutex);
    const std::uint64_t previous = pauseState.load(std::memory_order_acquire);
    if (((previous & 1) != 0) == paused) {
        return;
    }
    const std::uint64_t next = previous + 1;
    const std::uint64_t now = uptimeNanoseconds_();
    {
        std::lock_guard timeline(recordingTimelineMutex);
        pcmFillCaptureGate_.reset();
        resetAudioAnchorsLocked();
        if (paused) {
            pauseStartUptime_ = now;
        } else {
            const std::uint64_t span =
                pauseStartUptime_ == 0 || pauseStartUptime_ > now ? 0 : now - pauseStartUptime_;
            pauseHistory_.push_back({next, span});
            while (pauseHistory_.size() > kPauseHistoryLimit) {
                pauseHistory_.pop_front();
            }
            pauseStartUptime_ = 0;
        }
    }
    if (hooks.queuePauseGraceEdge) {
        hooks.queuePauseGraceEdge(paused, now);
    }
    pauseState.store(next, std::memory_order_seq_cst);
    if (hooks.forgetLatestNativeMediaPosition) {
        hooks.forgetLatestNativeMediaPosition();
    }
    videoAxisSuspension_->setSuspended(QMWriterVideoLed::VideoAxisSuspension::kRecordingPauseReason, paused);
    if (hooks.resetVideoDeliveryWatchdog) {
        hooks.resetVideoDeliveryWatchdog(next);
    }
}

QMRecordingStreamClockReceipt
QMRecordingTimeline::recordingStreamClockReceipt(const StreamClockPackets& packets, bool advanceLatestStart,
                                                 std::uint64_t uptimeNanoseconds) {
    std::lock_guard lock(recordingTimelineMutex);
    const std::uint64_t uptime = uptimeNanoseconds != 0 ? uptimeNanoseconds : uptimeNanoseconds_();
    const QMRecordingStreamClockReceipt receipt{origin_, streamGeneration_, uptime};
    const auto advance = [&](std::int64_t time, std::int64_t duration, std::int64_t timeScale) {
        if (!packetIsPlaceable(time, duration, timeScale)) {
            return;
        }
        const auto scale = static_cast<std::int32_t>(timeScale);
        const QMRecordingMediaTime start =
            QMRecordingMediaTimeAdd(origin_, QMRecordingMediaTime::make(time, scale));
        const QMRecordingMediaTime end =
            QMRecordingMediaTimeAdd(start, QMRecordingMediaTime::make(duration, scale));
        if (!start.isNumeric() || !end.isNumeric()) {
            return;
        }
        if (advanceLatestStart &&
            (!latestStart_.isNumeric() || QMRecordingMediaTimeIsLater(start, latestStart_))) {
            latestStart_ = start;
            latestStartUptime_ = uptime;
        }
        if (!latestEnd_.isNumeric() || QMRecordingMediaTimeIsLater(end, latestEnd_)) {
            latestEnd_ = end;
        }
    };
    if (packets.hasVideo) {
        advance(packets.videoTime, packets.videoDuration, packets.videoTimeScale);
    }
    if (packets.hasAudio) {
        advance(packets.audioTime, packets.audioFrameCount, kCardAudioTimeScale);
    }
    return receipt;
}

void QMRecordingTimeline::publishRecordingStreamRestart() {
    std::lock_guard lock(recordingTimelineMutex);
    latestStart_ = QMRecordingMediaTime::invalid();
    latestEnd_ = QMRecordingMediaTime::invalid();
    latestStartUptime_ = 0;
    origin_ = QMRecordingMediaTime::zero();
    ++streamGeneration_;
}

void QMRecordingTimeline::resetRecordingTimeline() {
    std::lock_guard lock(recordingTimelineMutex);
    latestStart_ = QMRecordingMediaTime::invalid();
    latestEnd_ = QMRecordingMediaTime::invalid();
    latestStartUptime_ = 0;
    videoRail_ = {};
    audioRail_ = {};
    pcmFillCaptureGate_.reset();
    resetAudioAnchorsLocked();
    pauseStartUptime_ = 0;
    pauseHistory_.clear();
}

std::optional<std::int64_t>
QMRecordingTimeline::mapRecordingTimestamp(QMRecordingTimelineRailKind kind, std::int64_t captureTime,
                                           std::int64_t duration, std::int64_t timeScale, std::int64_t source,
                                           std::uint64_t pauseStateWord, QMRecordingMediaTime origin) {
    if (captureTime < 0 || duration <= 0 || timeScale <= 0 || source == 0 || (pauseStateWord & 1) != 0 ||
        !origin.isNumeric() || origin.value < 0) {
        return std::nullopt;
    }
    // The origin on the rail's scale, rounded half up.
    const Int128 originOnScale =
        (static_cast<Int128>(origin.value) * timeScale + origin.timescale / 2) / origin.timescale;
    const Int128 position = captureTime + originOnScale;
    if (!fitsInt64(position)) {
        return std::nullopt;
    }

    std::lock_guard lock(recordingTimelineMutex);
    if (!fitsInt64(position + duration)) {
        return std::nullopt;
    }
    QMRecordingTimelineRail& rail = railLocked(kind);
    if (!rail.anchored) {
        rail = {true, 0, static_cast<std::int64_t>(position + duration), timeScale, pauseStateWord, source};
        return static_cast<std::int64_t>(position);
    }
    if (timeScale != rail.timeScale) {
        return std::nullopt;
    }

    // Worked out on copies: a refused frame leaves the rail as it was.
    Int128 timelineTime = 0;
    Int128 offset = rail.offset;
    if (source == rail.source && pauseStateWord == rail.pauseState) {
        timelineTime = position + offset;
        if (timelineTime < rail.next) {
            return std::nullopt; // a repeated or overlapping frame
        }
    } else if (source == rail.source) {
        UInt128 paused = 0;
        bool anySpan = false;
        for (const PausedSpan& span : pauseHistory_) {
            if (span.pauseStateAfterResume > rail.pauseState &&
                span.pauseStateAfterResume <= pauseStateWord) {
                anySpan = true;
                paused += span.pausedNanoseconds;
            }
        }
        paused = paused > std::numeric_limits<std::uint64_t>::max()
                     ? std::numeric_limits<std::uint64_t>::max()
                     : paused;
        const auto pausedOnScale = static_cast<Int128>(
            (paused * static_cast<UInt128>(timeScale) + kNanosecondsPerSecond / 2) / kNanosecondsPerSecond);
        const Int128 candidate = position + offset - pausedOnScale;
        timelineTime = !anySpan || candidate < rail.next ? rail.next : candidate;
        offset = timelineTime - position;
    } else {
        timelineTime = rail.next;
        offset = rail.next - position;
    }
    if (!fitsInt64(offset) || timelineTime < 0 || !fitsInt64(timelineTime + duration)) {
        return std::nullopt;
    }
    rail.offset = static_cast<std::int64_t>(offset);
    rail.next = static_cast<std::int64_t>(timelineTime + duration);
    rail.pauseState = pauseStateWord;
    rail.source = source;
    return static_cast<std::int64_t>(timelineTime);
}

QMRecordingTimelineRail QMRecordingTimeline::rail(QMRecordingTimelineRailKind kind) {
    std::lock_guard lock(recordingTimelineMutex);
    return railLocked(kind);
}

QMRecordingTimeline::StreamClockState QMRecordingTimeline::streamClock() {
    std::lock_guard lock(recordingTimelineMutex);
    return {origin_, streamGeneration_, latestStart_, latestEnd_, latestStartUptime_};
}

std::deque<QMRecordingTimeline::PausedSpan> QMRecordingTimeline::pauseHistory() {
    std::lock_guard lock(recordingTimelineMutex);
    return pauseHistory_;
}

std::uint64_t QMRecordingTimeline::pauseStartUptime() {
    std::lock_guard lock(recordingTimelineMutex);
    return pauseStartUptime_;
}

QMD1PCMFill::CaptureGate QMRecordingTimeline::captureGate() {
    std::lock_guard lock(recordingTimelineMutex);
    return pcmFillCaptureGate_;
}

void QMRecordingTimeline::withCaptureGate(const std::function<void(QMD1PCMFill::CaptureGate&)>& work) {
    std::lock_guard lock(recordingTimelineMutex);
    work(pcmFillCaptureGate_);
}

QMRecordingTimelineRail& QMRecordingTimeline::railLocked(QMRecordingTimelineRailKind kind) {
    return kind == QMRecordingTimelineRailKind::video ? videoRail_ : audioRail_;
}

void QMRecordingTimeline::resetAudioAnchorsLocked() {
    cardAudioAnchor_ = QMRecordingMediaTime::invalid();
    routedAudioAnchor_ = QMRecordingMediaTime::invalid();
    audioAnchorCount_ = 0;
}

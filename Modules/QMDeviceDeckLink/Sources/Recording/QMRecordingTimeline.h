#pragma once
// The recording timeline of one DeckLink capture device: the pause state with its history of paused
// spans, the recording stream clock that puts a capture stream's audio and video on one origin, and
// the two timeline rails (video, audio) that map each capture time onto the take's timeline so the
// writers see one continuous, strictly increasing timeline across pauses and audio source changes.
//
// Ownership: a member of the capture device, which also owns recordingBoundaryMutex and passes it in.
// The video axis suspension is shared with the device's writers.
// Threads: every member may be called from any thread. Lock order: recordingBoundaryMutex, then
// pauseMutex, then recordingTimelineMutex; the clock and rail operations take recordingTimelineMutex
// themselves, so the caller must not hold it. pauseState is read without a lock.

#include "Recording/QMD1PCMFill.h"
#include "Recording/QMRecordingMediaTime.h"
#include "Recording/QMRecordingStreamClockReceipt.h"
#include <QMDeviceDeckLink/Recording/QMVideoAxisSuspension.h>

#include <QMDispatch/QMUptimeClock.h>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace QMDeckLinkRecordingTimeline {
// value × to ÷ from, truncated; none for a negative value, a non-positive scale or a result that does
// not fit a signed 64-bit value.
std::optional<std::int64_t> rescaleNonNegative(std::int64_t value, std::int64_t fromScale,
                                               std::int64_t toScale);
} // namespace QMDeckLinkRecordingTimeline

// How one rail maps capture times: where the next frame is expected and from which source it came.
struct QMRecordingTimelineRail {
    bool anchored = false;
    std::int64_t offset = 0; // added to the capture position to get the timeline time
    std::int64_t next = 0;   // end of the last mapped frame
    std::int64_t timeScale = 0;
    std::uint64_t pauseState = 0;
    std::int64_t source = 0;
    friend bool operator==(const QMRecordingTimelineRail&, const QMRecordingTimelineRail&) = default;
};

enum class QMRecordingTimelineRailKind : std::uint8_t { video, audio };

// The device work a pause or resume triggers beyond the timeline itself.
struct QMRecordingPauseEdgeHooks {
    // Hands the edge to the writer queue (queueRecordingPauseGraceEdge).
    std::function<void(bool paused, std::uint64_t uptimeNanoseconds)> queuePauseGraceEdge;
    // Forgets the latest native media position.
    std::function<void()> forgetLatestNativeMediaPosition;
    // Resets the video delivery watchdog under the new pause state.
    std::function<void(std::uint64_t pauseState)> resetVideoDeliveryWatchdog;
};

class QMRecordingTimeline {
public:
    static constexpr std::size_t kPauseHistoryLimit = 64;
    static constexpr std::int64_t kCardAudioTimeScale = 48'000;

    // A resume's paused span, keyed by the pause state word after the resume.
    struct PausedSpan {
        std::uint64_t pauseStateAfterResume = 0;
        std::uint64_t pausedNanoseconds = 0;
        friend bool operator==(const PausedSpan&, const PausedSpan&) = default;
    };

    // The capture packets a stream clock receipt describes: video at its own time scale, audio in
    // 48 kHz sample frames.
    struct StreamClockPackets {
        bool hasVideo = false;
        std::int64_t videoTime = 0;
        std::int64_t videoDuration = 0;
        std::int64_t videoTimeScale = 0;
        bool hasAudio = false;
        std::int64_t audioTime = 0;
        std::int64_t audioFrameCount = 0;
    };

    struct StreamClockState {
        QMRecordingMediaTime origin;
        std::uint64_t streamGeneration = 0;
        QMRecordingMediaTime latestStart;
        QMRecordingMediaTime latestEnd;
        std::uint64_t latestStartUptime = 0;
    };

    explicit QMRecordingTimeline(std::function<std::uint64_t()> uptimeNanoseconds = QMUptimeNanoseconds);
    QMRecordingTimeline(const QMRecordingTimeline&) = delete;
    QMRecordingTimeline& operator=(const QMRecordingTimeline&) = delete;

    // Bit 0 set while paused; advanced by one at every pause and resume, so it is also an epoch.
    std::atomic<std::uint64_t> pauseState{0};
    std::mutex pauseMutex;
    std::mutex recordingTimelineMutex;

    bool pauseStateIsPaused() const { return (pauseState.load(std::memory_order_acquire) & 1) != 0; }

    // Pauses or resumes; nothing when the state already matches. Takes recordingBoundaryMutex unless
    // boundaryHeld says the caller holds it.
    void setRecordingPaused(bool paused, std::mutex& recordingBoundaryMutex, bool boundaryHeld,
                            const QMRecordingPauseEdgeHooks& hooks);

    std::uint64_t recordingStreamClockUptimeNanos() const { return uptimeNanoseconds_(); }

    // The clock at these packets (uptime 0: now), advancing the clock's latest start and end.
    QMRecordingStreamClockReceipt recordingStreamClockReceipt(const StreamClockPackets& packets,
                                                              bool advanceLatestStart,
                                                              std::uint64_t uptimeNanoseconds);
    // A new stream: latest times invalid, origin zero, generation advanced.
    void publishRecordingStreamRestart();
    // At take start and stop: the clock's latest times, the rails, the capture gate, the audio anchors
    // and the pause bookkeeping go back to their initial values. The pause state word is kept.
    void resetRecordingTimeline();

    // The timeline time of a frame (capture time, duration and time scale, from source, under pause
    // state, on the stream clock origin), or none when the frame must not be written.
    std::optional<std::int64_t> mapRecordingTimestamp(QMRecordingTimelineRailKind rail,
                                                      std::int64_t captureTime, std::int64_t duration,
                                                      std::int64_t timeScale, std::int64_t source,
                                                      std::uint64_t pauseStateWord,
                                                      QMRecordingMediaTime origin);

    const std::shared_ptr<QMWriterVideoLed::VideoAxisSuspension>& videoAxisSuspension() const {
        return videoAxisSuspension_;
    }

    // Copies for diagnostics and tests; each takes recordingTimelineMutex.
    QMRecordingTimelineRail rail(QMRecordingTimelineRailKind kind);
    StreamClockState streamClock();
    std::deque<PausedSpan> pauseHistory();
    std::uint64_t pauseStartUptime();
    QMD1PCMFill::CaptureGate captureGate();
    // Runs work on the capture gate under recordingTimelineMutex.
    void withCaptureGate(const std::function<void(QMD1PCMFill::CaptureGate&)>& work);

private:
    QMRecordingTimelineRail& railLocked(QMRecordingTimelineRailKind kind);
    void resetAudioAnchorsLocked();

    std::function<std::uint64_t()> uptimeNanoseconds_;
    std::shared_ptr<QMWriterVideoLed::VideoAxisSuspension> videoAxisSuspension_;

    // Under recordingTimelineMutex.
    std::uint64_t pauseStartUptime_ = 0;
    std::deque<PausedSpan> pauseHistory_;
    QMRecordingMediaTime origin_ = QMRecordingMediaTime::zero();
    std::uint64_t streamGeneration_ = 1;
    QMRecordingMediaTime latestStart_ = QMRecordingMediaTime::invalid();
    QMRecordingMediaTime latestEnd_ = QMRecordingMediaTime::invalid();
    std::uint64_t latestStartUptime_ = 0;
    QMRecordingTimelineRail videoRail_;
    QMRecordingTimelineRail audioRail_;
    QMD1PCMFill::CaptureGate pcmFillCaptureGate_;
    QMRecordingMediaTime cardAudioAnchor_ = QMRecordingMediaTime::invalid();
    QMRecordingMediaTime routedAudioAnchor_ = QMRecordingMediaTime::invalid();
    std::uint64_t audioAnchorCount_ = 0;
};

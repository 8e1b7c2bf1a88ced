#include "Recording/QMRecordingTimeline.h"
#include "RecordingTestMedia.h"

#include <gtest/gtest.h>
#include <latch>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using qm_recording_test::VirtualUptime;

namespace {

constexpr std::int64_t kScale = 30'000;
constexpr std::int64_t kFrame = 1'001;
constexpr std::uint64_t kSecond = 1'000'000'000;
constexpr std::int64_t kDeviceSource = 7;
const QMRecordingMediaTime kOrigin = QMRecordingMediaTime::zero();

class RecordingTimelineTest : public ::testing::Test {
protected:
    VirtualUptime uptime;
    QMRecordingTimeline timeline{uptime.clock()};
    std::mutex recordingBoundaryMutex;
    std::vector<std::string> calls;
    QMRecordingPauseEdgeHooks hooks{
        [this](bool paused, std::uint64_t at) {
            // The edge is queued before the new pause state is published.
            calls.push_back(std::string(paused ? "edge pause " : "edge resume ") + std::to_string(at) +
                            " word " + std::to_string(timeline.pauseState.load()));
        },
        [this] { calls.push_back("forget position"); },
        [this](std::uint64_t word) { calls.push_back("watchdog " + std::to_string(word)); }};

    void setPaused(bool paused) { timeline.setRecordingPaused(paused, recordingBoundaryMutex, false, hooks); }

    std::optional<std::int64_t> mapVideo(std::int64_t time, std::int64_t source = kDeviceSource) {
        return timeline.mapRecordingTimestamp(QMRecordingTimelineRailKind::video, time, kFrame, kScale,
                                              source, timeline.pauseState.load(), kOrigin);
    }
};

} // namespace

TEST_F(RecordingTimelineTest, PauseTwiceChangesNothingAndPauseResumeAdvancesByTwo) {
    setPaused(true);
    EXPECT_EQ(timeline.pauseState.load(), 1U);
    EXPECT_TRUE(timeline.pauseStateIsPaused());
    const std::size_t callsAfterPause = calls.size();
    setPaused(true);
    EXPECT_EQ(timeline.pauseState.load(), 1U);
    EXPECT_EQ(calls.size(), callsAfterPause);
    uptime.advance(kSecond);
    setPaused(false);
    EXPECT_EQ(timeline.pauseState.load(), 2U);
    EXPECT_FALSE(timeline.pauseStateIsPaused());
    setPaused(false);
    EXPECT_EQ(timeline.pauseState.load(), 2U);
}

TEST_F(RecordingTimelineTest, PauseRunsTheDeviceStepsInOrderAndSuspendsTheVideoAxis) {
    const std::uint64_t pausedAt = uptime.now();
    setPaused(true);
    EXPECT_EQ(timeline.pauseStartUptime(), pausedAt);
    EXPECT_EQ(timeline.videoAxisSuspension()->snapshot().suspendedReasons, 1U);
    uptime.advance(2 * kSecond);
    setPaused(false);
    const std::vector<std::string> expected = {"edge pause " + std::to_string(pausedAt) + " word 0",
                                               "forget position",
                                               "watchdog 1",
                                               "edge resume " + std::to_string(pausedAt + 2 * kSecond) +
                                                   " word 1",
                                               "forget position",
                                               "watchdog 2"};
    EXPECT_EQ(calls, expected);
    const auto suspension = timeline.videoAxisSuspension()->snapshot();
    EXPECT_EQ(suspension.suspendedReasons, 0U);
    EXPECT_EQ(suspension.lastPauseEnd, pausedAt + 2 * kSecond);
    EXPECT_EQ(suspension.lastChange, pausedAt + 2 * kSecond);
    EXPECT_EQ(timeline.pauseStartUptime(), 0U);
    EXPECT_EQ(timeline.pauseHistory(), (std::deque<QMRecordingTimeline::PausedSpan>{{2, 2 * kSecond}}));
}

TEST_F(RecordingTimelineTest, PauseWithTheBoundaryAlreadyHeldDoesNotRelock) {
    std::lock_guard boundary(recordingBoundaryMutex);
    timeline.setRecordingPaused(true, recordingBoundaryMutex, true, hooks);
    EXPECT_TRUE(timeline.pauseStateIsPaused());
}

TEST_F(RecordingTimelineTest, PauseAndResetClearTheCaptureGate) {
    timeline.withCaptureGate([](QMD1PCMFill::CaptureGate& gate) {
        gate.recordVideoFrame(QMRecordingMediaTime::make(0, 30000), QMRecordingMediaTime::make(1001, 30000),
                              1);
        const QMD1PCMFill::CaptureGate::TakeIdentity take{1, 1, 2};
        gate.activate(take);
        gate.confirmNoSignal(take);
    });
    EXPECT_TRUE(timeline.captureGate().hasVideoFrame());
    EXPECT_TRUE(timeline.captureGate().noSignalConfirmed());
    setPaused(true);
    EXPECT_FALSE(timeline.captureGate().hasVideoFrame());
    EXPECT_FALSE(timeline.captureGate().noSignalConfirmed());
    EXPECT_TRUE(timeline.captureGate().enabled());
}

TEST_F(RecordingTimelineTest, ThePauseHistoryKeepsTheNewest64Spans) {
    for (std::uint64_t resume = 1; resume <= 65; ++resume) {
        setPaused(true);
        uptime.advance(resume);
        setPaused(false);
    }
    const auto history = timeline.pauseHistory();
    ASSERT_EQ(history.size(), 64U);
    EXPECT_EQ(history.front(), (QMRecordingTimeline::PausedSpan{4, 2})); // the first resume's span is gone
    EXPECT_EQ(history.back(), (QMRecordingTimeline::PausedSpan{130, 65}));
}

TEST_F(RecordingTimelineTest, AFrameWhilePausedIsRefused) {
    ASSERT_EQ(mapVideo(0), 0);
    setPaused(true);
    EXPECT_EQ(mapVideo(kFrame), std::nullopt);
}

TEST_F(RecordingTimelineTest, FramesFromOneSourceKeepTheirSpacingAndNeverGoBack) {
    EXPECT_EQ(mapVideo(5'000), 5'000);
    EXPECT_EQ(mapVideo(5'000 + kFrame), 5'000 + kFrame);
    EXPECT_EQ(mapVideo(5'000 + kFrame), std::nullopt);           // repeated
    EXPECT_EQ(mapVideo(5'000 + kFrame + 500), std::nullopt);     // overlapping
    EXPECT_EQ(mapVideo(5'000 + 4 * kFrame), 5'000 + 4 * kFrame); // a gap is kept
}

TEST_F(RecordingTimelineTest, ResumeRemovesThePausedSpan) {
    struct Row {
        std::int64_t laterThanExpected;
        std::int64_t afterNext;
    };
    // Paused 2 s: a frame 2 s later than expected continues exactly at next, 3 s later lands 1 s after.
    for (const Row& row : {Row{2 * kScale, 0}, Row{3 * kScale, kScale}, Row{kScale, 0}}) {
        timeline.resetRecordingTimeline();
        ASSERT_EQ(mapVideo(0), 0);
        ASSERT_EQ(mapVideo(kFrame), kFrame);
        setPaused(true);
        uptime.advance(2 * kSecond);
        setPaused(false);
        const std::int64_t next = 2 * kFrame;
        EXPECT_EQ(mapVideo(next + row.laterThanExpected), next + row.afterNext) << row.laterThanExpected;
        EXPECT_EQ(mapVideo(next + row.laterThanExpected + kFrame), next + row.afterNext + kFrame);
    }
}

TEST_F(RecordingTimelineTest, ANewSourceJoinsAtTheEndOfTheLastPacket) {
    constexpr std::int64_t kPacket = 1'600;
    const auto mapAudio = [&](std::int64_t time, std::int64_t source) {
        return timeline.mapRecordingTimestamp(QMRecordingTimelineRailKind::audio, time, kPacket, 48'000,
                                              source, 0, kOrigin);
    };
    ASSERT_EQ(mapAudio(0, 11), 0);
    ASSERT_EQ(mapAudio(kPacket, 11), kPacket);
    for (const std::int64_t captureTime : {std::int64_t{999'999}, std::int64_t{3}}) {
        timeline.resetRecordingTimeline();
        ASSERT_EQ(mapAudio(0, 11), 0);
        EXPECT_EQ(mapAudio(captureTime, 12), kPacket) << captureTime;
        EXPECT_EQ(mapAudio(captureTime + kPacket, 12), 2 * kPacket);
        EXPECT_EQ(timeline.rail(QMRecordingTimelineRailKind::audio).source, 12);
    }
}

TEST_F(RecordingTimelineTest, RefusalsLeaveTheRailAsItWas) {
    ASSERT_EQ(mapVideo(0), 0);
    const QMRecordingTimelineRail before = timeline.rail(QMRecordingTimelineRailKind::video);
    struct Row {
        const char* what;
        std::int64_t time, duration, scale, source;
        QMRecordingMediaTime origin;
    };
    const Row rows[] = {
        {"other time scale", kFrame, 1, 25, kDeviceSource, kOrigin},
        {"negative time", -1, kFrame, kScale, kDeviceSource, kOrigin},
        {"zero duration", kFrame, 0, kScale, kDeviceSource, kOrigin},
        {"no source", kFrame, kFrame, kScale, 0, kOrigin},
        {"invalid origin", kFrame, kFrame, kScale, kDeviceSource, QMRecordingMediaTime::invalid()},
        {"negative origin", kFrame, kFrame, kScale, kDeviceSource, QMRecordingMediaTime::make(-1, 1)},
        {"end overflows", std::numeric_limits<std::int64_t>::max() - 10, kFrame, kScale, kDeviceSource,
         kOrigin},
        // A new source whose end would overflow: refused without taking the new source.
        {"new source, end overflows", 0, std::numeric_limits<std::int64_t>::max() - 500, kScale, 99, kOrigin},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(timeline.mapRecordingTimestamp(QMRecordingTimelineRailKind::video, row.time, row.duration,
                                                 row.scale, row.source, 0, row.origin),
                  std::nullopt)
            << row.what;
        EXPECT_EQ(timeline.rail(QMRecordingTimelineRailKind::video), before) << row.what;
    }
}

TEST_F(RecordingTimelineTest, TheOriginIsConvertedRoundingHalfUp) {
    // 1001/60000 s on a 30000 scale is 500.5 units: 501.
    EXPECT_EQ(timeline.mapRecordingTimestamp(QMRecordingTimelineRailKind::video, 0, kFrame, kScale,
                                             kDeviceSource, 0, QMRecordingMediaTime::make(1001, 60000)),
              501);
}

TEST_F(RecordingTimelineTest, StreamClockAdvancesItsLatestTimes) {
    const auto receipt =
        timeline.recordingStreamClockReceipt({true, kFrame, kFrame, kScale, false, 0, 0}, true, 0);
    EXPECT_EQ(receipt, (QMRecordingStreamClockReceipt{QMRecordingMediaTime::zero(), 1, uptime.now()}));
    auto clock = timeline.streamClock();
    EXPECT_EQ(clock.latestStart, QMRecordingMediaTime::make(kFrame, kScale));
    EXPECT_EQ(clock.latestEnd, QMRecordingMediaTime::make(2 * kFrame, kScale));
    EXPECT_EQ(clock.latestStartUptime, uptime.now());

    // Audio later than the video, without advancing the start: only the end moves.
    timeline.recordingStreamClockReceipt({false, 0, 0, 0, true, 48'000, 1'600}, false, 77);
    clock = timeline.streamClock();
    EXPECT_EQ(clock.latestStart, QMRecordingMediaTime::make(kFrame, kScale));
    EXPECT_EQ(clock.latestEnd, QMRecordingMediaTime::make(49'600, 48'000));

    // Earlier packets and unplaceable ones move nothing.
    timeline.recordingStreamClockReceipt({true, 0, kFrame, kScale, true, -5, 1'600}, true, 88);
    timeline.recordingStreamClockReceipt({true, kFrame * 100, kFrame, 0, false, 0, 0}, true, 88);
    EXPECT_EQ(timeline.streamClock().latestStartUptime, clock.latestStartUptime);
    EXPECT_EQ(timeline.streamClock().latestEnd, clock.latestEnd);

    timeline.publishRecordingStreamRestart();
    clock = timeline.streamClock();
    EXPECT_EQ(clock.streamGeneration, 2U);
    EXPECT_FALSE(clock.latestStart.valid);
    EXPECT_FALSE(clock.latestEnd.valid);
    EXPECT_EQ(clock.latestStartUptime, 0U);
    EXPECT_EQ(timeline.recordingStreamClockReceipt({}, true, 5).streamGeneration, 2U);
}

TEST_F(RecordingTimelineTest, ResetKeepsThePauseWordAndTheStreamGeneration) {
    ASSERT_EQ(mapVideo(0), 0);
    setPaused(true);
    setPaused(false);
    timeline.publishRecordingStreamRestart();
    timeline.recordingStreamClockReceipt({true, 0, kFrame, kScale, false, 0, 0}, true, 0);
    timeline.resetRecordingTimeline();
    EXPECT_EQ(timeline.rail(QMRecordingTimelineRailKind::video), QMRecordingTimelineRail{});
    EXPECT_TRUE(timeline.pauseHistory().empty());
    EXPECT_EQ(timeline.pauseState.load(), 2U);
    EXPECT_EQ(timeline.streamClock().streamGeneration, 2U);
    EXPECT_FALSE(timeline.streamClock().latestEnd.valid);
}

TEST(QMVideoAxisSuspension, ReasonsSetAndClearOnTheVirtualClock) {
    VirtualUptime uptime;
    QMWriterVideoLed::VideoAxisSuspension suspension(uptime.clock());
    suspension.setSuspended(0, true);
    EXPECT_EQ(suspension.snapshot(), QMWriterVideoLed::VideoAxisSuspension::Snapshot{});
    suspension.setSuspended(2 | 1, true);
    uptime.advance(kSecond);
    suspension.setSuspended(4, false); // not set: nothing
    EXPECT_EQ(suspension.snapshot().lastChange, 0U);
    suspension.setSuspended(2, false);
    EXPECT_EQ(suspension.snapshot().suspendedReasons, 1U);
    EXPECT_EQ(suspension.snapshot().lastChange, uptime.now());
    EXPECT_EQ(suspension.snapshot().lastPauseEnd, 0U);
    uptime.advance(kSecond);
    suspension.setSuspended(1, false);
    EXPECT_EQ(suspension.snapshot().lastPauseEnd, uptime.now());
    suspension.notePauseEdgeQueued();
    EXPECT_EQ(suspension.snapshot().pauseEdgesQueued, 1U);
}

TEST(QMDeckLinkRecordingTimeline, RescaleNonNegativeTable) {
    using QMDeckLinkRecordingTimeline::rescaleNonNegative;
    EXPECT_EQ(rescaleNonNegative(1, 3, 2), 0);
    EXPECT_EQ(rescaleNonNegative(48'000, 48'000, 30'000), 30'000);
    EXPECT_EQ(rescaleNonNegative(-1, 48'000, 30'000), std::nullopt);
    EXPECT_EQ(rescaleNonNegative(1, 0, 30'000), std::nullopt);
    EXPECT_EQ(rescaleNonNegative(1, 48'000, 0), std::nullopt);
    EXPECT_EQ(rescaleNonNegative(std::numeric_limits<std::int64_t>::max(), 1, 2), std::nullopt);
    EXPECT_EQ(rescaleNonNegative(std::numeric_limits<std::int64_t>::max(), 2, 2),
              std::numeric_limits<std::int64_t>::max());
}

TEST(QMRecordingTimelinePause, ConcurrentPauseRequestsAdvanceTheWordOnce) {
    for (int round = 0; round < 100; ++round) {
        VirtualUptime uptime;
        QMRecordingTimeline timeline(uptime.clock());
        std::mutex recordingBoundaryMutex;
        std::atomic<int> edges{0};
        const QMRecordingPauseEdgeHooks hooks{[&](bool, std::uint64_t) { ++edges; }, {}, {}};
        constexpr int kThreads = 4;
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int index = 0; index < kThreads; ++index) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                timeline.setRecordingPaused(true, recordingBoundaryMutex, false, hooks);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        ASSERT_EQ(timeline.pauseState.load(), 1U);
        ASSERT_EQ(edges.load(), 1);
    }
}

#include "Recording/QMNoAppendWatchdog.h"
#include "Recording/QMSignalLossGrace.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kStart = 5'000; // milliseconds on the test's clock

using Snapshot = QMWriterVideoLed::VideoAxisSuspension::Snapshot;
using Terminal = QMNoAppendWatchdog::Terminal;

constexpr std::uint64_t seconds(double value) {
    return static_cast<std::uint64_t>(value * 1e9);
}

} // namespace

TEST(QMSignalLossGrace, BlackIsAllowedForThirtySecondsAndTheExpiryIsHandedOnOnce) {
    QMSignalLossGrace grace;
    const auto first = grace.observeLoss(kStart, true);
    EXPECT_TRUE(first.started);
    EXPECT_TRUE(first.blackAllowed);
    EXPECT_TRUE(grace.isRunning());
    const auto atLimit = grace.observeLoss(kStart + 30'000, true);
    EXPECT_FALSE(atLimit.started);
    EXPECT_TRUE(atLimit.blackAllowed); // 30000 ms is still within the grace
    const auto expired = grace.observeLoss(kStart + 30'001, true);
    EXPECT_FALSE(expired.blackAllowed);
    EXPECT_TRUE(expired.expiryDue);
    const auto later = grace.observeLoss(kStart + 31'000, false);
    EXPECT_FALSE(later.blackAllowed);
    EXPECT_FALSE(later.expiryDue);
}

TEST(QMSignalLossGrace, TheSignalReturningEndsTheGraceAndALaterLossStartsAFreshOne) {
    QMSignalLossGrace grace;
    grace.observeLoss(kStart, true);
    EXPECT_TRUE(grace.recover());
    EXPECT_FALSE(grace.isRunning());
    EXPECT_FALSE(grace.recover());
    EXPECT_TRUE(grace.observeLoss(kStart + 40'000, true).started);
    EXPECT_TRUE(grace.observeLoss(kStart + 70'000, true).blackAllowed);
    EXPECT_TRUE(grace.observeLoss(kStart + 70'001, true).expiryDue);
    // A loss after recovery may expire again.
    grace.recover();
    grace.observeLoss(kStart + 80'000, true);
    EXPECT_TRUE(grace.observeLoss(kStart + 110'001, true).expiryDue);
}

TEST(QMSignalLossGrace, CallbacksWithoutVideoNeverStartAGraceButContinueOne) {
    QMSignalLossGrace grace;
    EXPECT_EQ(grace.observeLoss(kStart, false).blackAllowed, false);
    EXPECT_FALSE(grace.isRunning());
    grace.observeLoss(kStart, true);
    EXPECT_TRUE(grace.observeLoss(kStart + 1'000, false).blackAllowed);
}

TEST(QMSignalLossGrace, AClockReadingZeroStillStartsTheGrace) {
    QMSignalLossGrace grace;
    EXPECT_TRUE(grace.observeLoss(0, true).started);
    EXPECT_TRUE(grace.isRunning());
    EXPECT_TRUE(grace.observeLoss(30'000, true).blackAllowed);
    EXPECT_TRUE(grace.observeLoss(30'002, true).expiryDue);
}

TEST(QMNoAppendWatchdog, ARunIsTerminalAfterMoreThanThirtySecondsWithoutARealFrame) {
    QMNoAppendWatchdog watchdog;
    watchdog.beginRun(7, seconds(100));
    const Snapshot running{};
    struct Case {
        const char* name;
        std::uint64_t generation;
        std::uint64_t now;
        Terminal expected;
    };
    const Case beforeAppend[] = {
        {"at 30 s", 7, seconds(130), Terminal::none},
        {"just past 30 s", 7, seconds(130) + 1, Terminal::lostInput},
        {"another generation", 8, seconds(200), Terminal::none},
        {"no generation", 0, seconds(200), Terminal::none},
    };
    for (const Case& c : beforeAppend) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(watchdog.terminal(c.generation, c.now, running), c.expected);
    }
    EXPECT_FALSE(watchdog.hasAppended(7));
    watchdog.noteAppended(8, seconds(125)); // not this run
    EXPECT_FALSE(watchdog.hasAppended(7));
    watchdog.noteAppended(7, seconds(125));
    EXPECT_TRUE(watchdog.hasAppended(7));
    EXPECT_EQ(watchdog.terminal(7, seconds(155), running), Terminal::none);
    EXPECT_EQ(watchdog.terminal(7, seconds(155) + 1, running), Terminal::lostInput);
    watchdog.endRun();
    EXPECT_EQ(watchdog.terminal(7, seconds(500), running), Terminal::none);
}

TEST(QMNoAppendWatchdog, PausedTimeDoesNotCountAsLostInput) {
    QMNoAppendWatchdog watchdog;
    watchdog.beginRun(3, seconds(10));
    Snapshot paused;
    paused.suspendedReasons = QMWriterVideoLed::VideoAxisSuspension::kRecordingPauseReason;
    EXPECT_EQ(watchdog.terminal(3, seconds(100), paused), Terminal::none);
    Snapshot resumed;
    resumed.lastPauseEnd = seconds(90);
    EXPECT_EQ(watchdog.terminal(3, seconds(115), resumed), Terminal::none);
    EXPECT_EQ(watchdog.terminal(3, seconds(121), resumed), Terminal::lostInput);
    // A lost signal alone is no pause: the run still ends.
    Snapshot signalLost;
    signalLost.suspendedReasons = QMWriterVideoLed::VideoAxisSuspension::kSignalLossReason;
    EXPECT_EQ(watchdog.terminal(3, seconds(41), signalLost), Terminal::lostInput);
}

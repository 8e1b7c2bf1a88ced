#include "DispatchTestGate.h"

#include <QMDispatch/QMDispatchTimerSource.h>
#include <QMDispatch/QMUptimeClock.h>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

// Timers run on the real uptime clock with short intervals. Nothing asserts how late a firing is:
// absence of a firing is shown by a later block on the same serial queue (the timer thread submits
// in deadline order), and the tests wait on conditions with generous bounds.

namespace {

constexpr std::uint64_t kMillisecond = 1'000'000;

// Submits a block to the queue at the deadline and waits until it ran: every firing due earlier
// has then been delivered (or skipped).
void settleUntil(const QMDispatchQueue& queue, std::uint64_t deadline) {
    DispatchTestCounter ran;
    queue.asyncAfter(deadline, [&] { ran.bump(); });
    ASSERT_TRUE(ran.waitFor(1));
}

} // namespace

TEST(QMDispatchTimerSource, OneShotFiresOnceOnItsQueue) {
    const auto queue = QMDispatchQueue::makeSerial("test.timer.once", {});
    const QMDispatchTimerSource timer(queue);
    DispatchTestCounter fired;
    std::atomic<bool> onQueue{false};
    const std::uint64_t start = QMUptimeNanoseconds();
    std::atomic<std::uint64_t> firedAt{0};
    timer.setEventHandler([&] {
        onQueue = queue.isCurrent();
        firedAt = QMUptimeNanoseconds();
        fired.bump();
    });
    timer.schedule(start + 5 * kMillisecond, 0, kMillisecond);
    timer.activate();
    ASSERT_TRUE(fired.waitFor(1));
    settleUntil(queue, start + 40 * kMillisecond);
    EXPECT_EQ(fired.value(), 1);
    EXPECT_TRUE(onQueue);
    EXPECT_GE(firedAt.load(), start + 5 * kMillisecond);
    EXPECT_EQ(timer.leewayNanoseconds(), kMillisecond);
    EXPECT_FALSE(timer.isCancelled());
}

TEST(QMDispatchTimerSource, RepeatingTimerStaysOnTheGridOfItsFirstDeadline) {
    const auto queue = QMDispatchQueue::makeSerial("test.timer.grid", {});
    const QMDispatchTimerSource timer(queue);
    std::mutex mutex;
    std::vector<std::uint64_t> firings;
    DispatchTestCounter fired;
    timer.setEventHandler([&] {
        {
            std::lock_guard lock(mutex);
            firings.push_back(QMUptimeNanoseconds());
        }
        fired.bump();
    });
    const std::uint64_t first = QMUptimeNanoseconds() + 5 * kMillisecond;
    const std::uint64_t interval = 5 * kMillisecond;
    timer.schedule(first, interval, 0);
    timer.activate();
    ASSERT_TRUE(fired.waitFor(4));
    timer.cancel();
    std::lock_guard lock(mutex);
    // A firing never comes before its grid point; missed points are skipped, not made up.
    for (std::size_t i = 0; i < firings.size(); ++i) {
        EXPECT_GE(firings[i], first + i * interval) << "firing " << i;
    }
}

TEST(QMDispatchTimerSource, CancelStopsARepeatingTimerAndSkipsSubmittedFirings) {
    const auto queue = QMDispatchQueue::makeSerial("test.timer.cancel", {});
    const QMDispatchTimerSource timer(queue);
    DispatchTestCounter fired;
    int firings = 0; // touched on the serial queue only
    timer.setEventHandler([&] {
        if (++firings == 3) {
            timer.cancel();
        }
        fired.bump();
    });
    timer.schedule(QMUptimeNanoseconds(), 2 * kMillisecond, 0);
    timer.activate();
    ASSERT_TRUE(fired.waitFor(3));
    EXPECT_TRUE(timer.isCancelled());
    settleUntil(queue, QMUptimeNanoseconds() + 30 * kMillisecond);
    EXPECT_EQ(fired.value(), 3);
    // Cancelling is final.
    timer.activate();
    timer.schedule(QMUptimeNanoseconds(), 0, 0);
    settleUntil(queue, QMUptimeNanoseconds() + 20 * kMillisecond);
    EXPECT_EQ(fired.value(), 3);
}

TEST(QMDispatchTimerSource, FiresOnlyWhenScheduledAndActivated) {
    const auto queue = QMDispatchQueue::makeSerial("test.timer.inactive", {});
    DispatchTestCounter fired;

    const QMDispatchTimerSource inactive(queue);
    inactive.setEventHandler([&] { fired.bump(); });
    inactive.schedule(QMUptimeNanoseconds(), 0, 0);

    const QMDispatchTimerSource never(queue);
    never.setEventHandler([&] { fired.bump(); });
    never.schedule(kQMDispatchTimeForever, kMillisecond, 0);
    never.activate();

    const QMDispatchTimerSource unscheduled(queue);
    unscheduled.setEventHandler([&] { fired.bump(); });
    unscheduled.activate();

    settleUntil(queue, QMUptimeNanoseconds() + 20 * kMillisecond);
    EXPECT_EQ(fired.value(), 0);

    // Activating after the deadline passed fires at once; scheduling an active timer arms it.
    inactive.activate();
    unscheduled.schedule(QMUptimeNanoseconds(), 0, 0);
    ASSERT_TRUE(fired.waitFor(2));
}

TEST(QMDispatchTimerSource, ReschedulingToNeverStopsARepeatingTimer) {
    const auto queue = QMDispatchQueue::makeSerial("test.timer.reschedule", {});
    const QMDispatchTimerSource timer(queue);
    DispatchTestCounter fired;
    timer.setEventHandler([&] { fired.bump(); });
    timer.schedule(QMUptimeNanoseconds(), kMillisecond, 0);
    timer.activate();
    ASSERT_TRUE(fired.waitFor(2));
    timer.schedule(kQMDispatchTimeForever, kMillisecond, 0);
    // A firing already under way when it was rescheduled may still arrive; then none.
    settleUntil(queue, QMUptimeNanoseconds() + 10 * kMillisecond);
    const int settled = fired.value();
    settleUntil(queue, QMUptimeNanoseconds() + 30 * kMillisecond);
    EXPECT_EQ(fired.value(), settled);
    EXPECT_FALSE(timer.isCancelled());
}

TEST(QMDispatchTimerSource, ReleasingTheLastHandleCancelsTheSource) {
    const auto queue = QMDispatchQueue::makeSerial("test.timer.release", {});
    DispatchTestCounter fired;
    {
        const QMDispatchTimerSource timer(queue);
        timer.setEventHandler([&] { fired.bump(); });
        timer.schedule(QMUptimeNanoseconds() + 10 * kMillisecond, kMillisecond, 0);
        timer.activate();
    }
    settleUntil(queue, QMUptimeNanoseconds() + 40 * kMillisecond);
    EXPECT_EQ(fired.value(), 0);
}

TEST(QMDispatchTimerSource, CopiesShareOneSource) {
    const auto queue = QMDispatchQueue::makeSerial("test.timer.copies", {});
    DispatchTestCounter fired;
    const QMDispatchTimerSource timer(queue);
    const QMDispatchTimerSource copy = timer;
    copy.setEventHandler([&] { fired.bump(); });
    timer.schedule(QMUptimeNanoseconds(), 0, 3 * kMillisecond);
    copy.activate();
    ASSERT_TRUE(fired.waitFor(1));
    EXPECT_EQ(copy.leewayNanoseconds(), 3 * kMillisecond);
    copy.cancel();
    EXPECT_TRUE(timer.isCancelled());
}

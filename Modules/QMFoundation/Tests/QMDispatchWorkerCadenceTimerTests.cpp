// The cadence over real dispatch timers on real serial queues. Waits use generous time-outs only as
// hang guards; nothing here asserts how fast anything happens.

#include "QMWorkerCadenceTestSupport.h"

#include <QMDispatch/QMTask.h>
#include <QMDispatch/QMUptimeClock.h>
#include <QMFoundation/QMDispatchWorkerCadenceTimer.h>
#include <QMFoundation/QMWorkerCadence.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace qm_cadence_test;

namespace {

constexpr auto kHangGuard = std::chrono::seconds(10);
constexpr std::int64_t kMillisecond = 1'000'000;

// Counts events from any thread and lets the test wait for a number of them.
class EventCounter {
public:
    void record(bool onExpectedQueue = true) {
        std::lock_guard lock(mutex_);
        ++count_;
        if (!onExpectedQueue) {
            ++misplaced_;
        }
        changed_.notify_all();
    }
    bool waitFor(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kHangGuard, [&] { return count_ >= count; });
    }
    int count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }
    int misplaced() const {
        std::lock_guard lock(mutex_);
        return misplaced_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
    int misplaced_ = 0;
};

// Gives a stray late firing a chance to show up; only ever used to look for something that must not happen.
void settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

} // namespace

TEST(DispatchWorkerCadenceTimer, OneShotFiresOnceOnItsQueue) {
    const auto queue = makeQueue("dispatch.once");
    EventCounter fired;
    QMDispatchWorkerCadenceTimer timer(queue, [&] { fired.record(queue.isCurrent()); });
    timer.schedule(QMUptimeNanoseconds() + kMillisecond, -5);
    timer.activate();
    timer.activate();
    ASSERT_TRUE(fired.waitFor(1));
    settle();
    EXPECT_EQ(fired.count(), 1);
    EXPECT_EQ(fired.misplaced(), 0);
}

TEST(DispatchWorkerCadenceTimer, RearmingFiresAgain) {
    const auto queue = makeQueue("dispatch.rearm");
    EventCounter fired;
    std::shared_ptr<QMDispatchWorkerCadenceTimer> timer;
    timer = std::make_shared<QMDispatchWorkerCadenceTimer>(queue, [&] {
        fired.record(queue.isCurrent());
        if (fired.count() < 3) {
            timer->schedule(QMUptimeNanoseconds() + kMillisecond, 0);
        }
    });
    timer->schedule(QMUptimeNanoseconds() + kMillisecond, 0);
    timer->activate();
    ASSERT_TRUE(fired.waitFor(3));
    settle();
    EXPECT_EQ(fired.count(), 3);
    EXPECT_EQ(fired.misplaced(), 0);
    timer->cancel();
}

TEST(DispatchWorkerCadenceTimer, CancelledOrInactiveTimersNeverFire) {
    const auto queue = makeQueue("dispatch.cancel");
    EventCounter fired;
    {
        // Armed but never activated.
        QMDispatchWorkerCadenceTimer inactive(queue, [&] { fired.record(); });
        inactive.schedule(QMUptimeNanoseconds(), 0);
        settle();
        inactive.cancel();
        inactive.activate();
    }
    {
        QMDispatchWorkerCadenceTimer cancelled(queue, [&] { fired.record(); });
        cancelled.schedule(QMUptimeNanoseconds() + 5 * kMillisecond, 0);
        cancelled.activate();
        cancelled.cancel();
        cancelled.cancel();
    }
    {
        // Releasing the timer cancels it.
        QMDispatchWorkerCadenceTimer released(queue, [&] { fired.record(); });
        released.schedule(QMUptimeNanoseconds() + 5 * kMillisecond, 0);
        released.activate();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(fired.count(), 0);
}

TEST(DispatchWorkerCadence, RepeatingTicksArriveOnTheQueueUntilInvalidated) {
    const auto queue = makeQueue("dispatch.repeating");
    const auto cadence = QMWorkerCadence::make(queue, QMQoSClass::userInitiated).value();
    std::mutex mutex;
    std::vector<QMWorkerCadenceTick> ticks;
    EventCounter counter;
    const auto token =
        cadence->start(2 * kMillisecond, kMillisecond / 10, false, [&](const QMWorkerCadenceTick& tick) {
            {
                std::lock_guard lock(mutex);
                ticks.push_back(tick);
            }
            counter.record(queue.isCurrent());
        });
    ASSERT_TRUE(token.hasValue());
    ASSERT_TRUE(counter.waitFor(3));
    queue.sync([&] { cadence->invalidate(); });
    const int afterInvalidate = counter.count();
    settle();
    EXPECT_EQ(counter.count(), afterInvalidate);
    EXPECT_EQ(counter.misplaced(), 0);

    std::lock_guard lock(mutex);
    ASSERT_GE(ticks.size(), 3u);
    for (std::size_t index = 0; index < ticks.size(); ++index) {
        const auto& tick = ticks[index];
        EXPECT_EQ(tick.token, *token);
        EXPECT_EQ(tick.sequence, index + 1);
        // Deadlines stay on the grid of the first one; a tick never fires before its deadline's tolerance.
        EXPECT_EQ((tick.scheduledDeadlineNanoseconds - ticks[0].scheduledDeadlineNanoseconds) %
                      (2 * kMillisecond),
                  0u);
        EXPECT_GE(tick.firedAtNanoseconds + QMWorkerCadence::fireRoundingToleranceNanoseconds,
                  tick.scheduledDeadlineNanoseconds);
        if (index > 0) {
            // A late tick skips the grid points it missed; the next deadline is the first one after it.
            EXPECT_EQ(tick.scheduledDeadlineNanoseconds,
                      ticks[index - 1].scheduledDeadlineNanoseconds +
                          (ticks[index - 1].missedIntervals + 1) * std::uint64_t(2 * kMillisecond));
        }
    }
}

TEST(DispatchWorkerCadence, OneShotFiresOnceAndLeavesTheCadenceIdle) {
    const auto queue = makeQueue("dispatch.oneshot");
    const auto cadence = QMWorkerCadence::make(queue, QMQoSClass::userInitiated).value();
    EventCounter fired;
    ASSERT_TRUE(cadence->scheduleOnce(0, [&] { fired.record(queue.isCurrent()); }));
    ASSERT_TRUE(fired.waitFor(1));
    ASSERT_TRUE(cadence->scheduleOnce(kMillisecond, [&] { fired.record(queue.isCurrent()); }));
    ASSERT_TRUE(fired.waitFor(2));
    settle();
    EXPECT_EQ(fired.count(), 2);
    EXPECT_EQ(fired.misplaced(), 0);
    EXPECT_FALSE(cadence->isRunning());
}

TEST(DispatchWorkerCadence, InvalidatedOneShotNeverFires) {
    const auto queue = makeQueue("dispatch.oneshot.invalidated");
    const auto cadence = QMWorkerCadence::make(queue, QMQoSClass::userInitiated).value();
    EventCounter fired;
    ASSERT_TRUE(cadence->scheduleOnce(5 * kMillisecond, [&] { fired.record(); }));
    cadence->invalidate();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(fired.count(), 0);
}

TEST(DispatchWorkerCadence, PauseCompletesAfterItsInterval) {
    const auto queue = makeQueue("dispatch.pause");
    const auto cadence = QMWorkerCadence::make(queue, QMQoSClass::userInitiated).value();
    EventCounter finished;
    std::optional<QMWorkerCadencePauseResult> outcome;
    const std::uint64_t startedAt = QMUptimeNanoseconds();
    std::uint64_t finishedAt = 0;
    QMCancellationToken cancellation;
    std::thread([&] {
        cadence->pause(2 * kMillisecond, cancellation, [&](QMWorkerCadencePauseResult result) {
            outcome = result;
            finishedAt = QMUptimeNanoseconds();
            finished.record(queue.isCurrent());
        });
    }).join();
    ASSERT_TRUE(finished.waitFor(1));
    EXPECT_EQ(outcome, QMWorkerCadencePauseResult{});
    EXPECT_EQ(finished.misplaced(), 0);
    // The pause waited at least its interval, less the on-time tolerance.
    EXPECT_GE(finishedAt + QMWorkerCadence::fireRoundingToleranceNanoseconds, startedAt + 2 * kMillisecond);
    EXPECT_FALSE(cadence->isRunning());
}

TEST(DispatchWorkerCadence, PauseCancelledByItsTask) {
    const auto queue = makeQueue("dispatch.pause.cancel");
    const auto cadence = QMWorkerCadence::make(queue, QMQoSClass::userInitiated).value();
    EventCounter finished;
    std::optional<QMWorkerCadencePauseResult> outcome;
    const auto task = QMTask::detached(QMTaskPriority::utility, [&](const QMCancellationToken& token) {
        cadence->pause(60'000 * kMillisecond, token, [&](QMWorkerCadencePauseResult result) {
            outcome = result;
            finished.record();
        });
    });
    ASSERT_TRUE(task.waitFor(kHangGuard));
    task.cancel();
    ASSERT_TRUE(finished.waitFor(1));
    EXPECT_EQ(outcome, QMWorkerCadencePauseResult(
                           QMUnexpected<QMWorkerCadencePauseError>(QMWorkerCadenceCancelled{})));
    EXPECT_FALSE(cadence->isRunning());
}

#include "QMWorkerCadenceTestSupport.h"

#include <QMFoundation/QMEngineWorkerCadence.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace qm_cadence_test;

TEST(EngineWorkerCadence, RefusalsYieldNoObject) {
    struct Case {
        QMQoSClass queueClass;
        std::int64_t interval;
        bool made;
    };
    using Q = QMQoSClass;
    const Case cases[] = {
        {Q::userInitiated, 250'000'000, true}, {Q::userInteractive, 250'000'000, true},
        {Q::defaultClass, 250'000'000, false}, {Q::utility, 250'000'000, false},
        {Q::background, 250'000'000, false},   {Q::unspecified, 250'000'000, false},
        {Q::userInitiated, 0, false},          {Q::userInitiated, -1, false},
        {Q::userInitiated, 1, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        FakeEnvironment environment;
        const auto queue = makeQueue("engine." + std::to_string(index++), c.queueClass);
        const auto cadence = QMEngineWorkerCadence::make(
            queue, c.interval, [] {}, environment.clock(), environment.timerFactory());
        EXPECT_EQ(cadence != nullptr, c.made);
        if (!c.made) {
            // A refused start leaves no timer behind.
            EXPECT_TRUE(environment.timerCount() == 0 || environment.lastTimer()->isCancelled());
        }
    }
}

TEST(EngineWorkerCadence, RepeatsWithATenthOfTheIntervalAsLeeway) {
    FakeEnvironment environment;
    environment.setNow(1'000);
    const auto queue = makeQueue("engine.repeat");
    std::atomic<int> calls{0};
    std::atomic<int> offQueue{0};
    const auto cadence = QMEngineWorkerCadence::make(
        queue, 250'000'000,
        [&] {
            ++calls;
            if (!queue.isCurrent()) {
                ++offQueue;
            }
        },
        environment.clock(), environment.timerFactory());
    ASSERT_NE(cadence, nullptr);
    ASSERT_EQ(environment.timerCount(), 1u);
    // No immediate first tick: the first deadline is one interval away.
    EXPECT_EQ(environment.lastTimer()->armings(), (std::vector<Arming>{{250'001'000, 25'000'000}}));
    EXPECT_EQ(environment.lastTimer()->activations(), 1);

    environment.fireAt(250'001'000);
    environment.fireAt(500'001'000);
    environment.fireAt(600'000'000); // early: refused
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(offQueue.load(), 0);
}

TEST(EngineWorkerCadence, InvalidateStopsTheHandler) {
    FakeEnvironment environment;
    const auto queue = makeQueue("engine.invalidate");
    std::atomic<int> calls{0};
    const auto cadence = QMEngineWorkerCadence::make(
        queue, 1'000, [&] { ++calls; }, environment.clock(), environment.timerFactory());
    ASSERT_NE(cadence, nullptr);
    environment.fireAt(1'000);
    cadence->invalidate();
    EXPECT_TRUE(environment.lastTimer()->isCancelled());
    environment.fireAt(2'000);
    EXPECT_EQ(calls.load(), 1);
}

TEST(EngineWorkerCadence, ReleasingTheWrapperInvalidates) {
    FakeEnvironment environment;
    const auto queue = makeQueue("engine.release");
    std::atomic<int> calls{0};
    auto cadence = QMEngineWorkerCadence::make(
        queue, 1'000, [&] { ++calls; }, environment.clock(), environment.timerFactory());
    ASSERT_NE(cadence, nullptr);
    const auto timer = environment.lastTimer();
    cadence.reset();
    EXPECT_TRUE(timer->isCancelled());
    environment.fireAt(1'000);
    EXPECT_EQ(calls.load(), 0);
}

TEST(EngineWorkerCadence, RealTimerTicksUntilReleased) {
    const auto queue = makeQueue("engine.real");
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    bool misplaced = false;
    auto cadence = QMEngineWorkerCadence::make(queue, 2'000'000, [&] {
        std::lock_guard lock(mutex);
        ++calls;
        misplaced = misplaced || !queue.isCurrent();
        changed.notify_all();
    });
    ASSERT_NE(cadence, nullptr);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return calls >= 2; }));
    }
    // Released on its own queue, no tick can be in flight past this point.
    queue.sync([&] { cadence.reset(); });
    int afterRelease = 0;
    {
        std::lock_guard lock(mutex);
        afterRelease = calls;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::lock_guard lock(mutex);
    EXPECT_EQ(calls, afterRelease);
    EXPECT_FALSE(misplaced);
}

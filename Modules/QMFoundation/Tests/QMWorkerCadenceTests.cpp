// The worker cadence driven by a fake clock and a fake timer: every firing happens on the cadence's
// queue at a time the test chose.

#include "QMWorkerCadenceTestSupport.h"

#include <QMFoundation/QMWorkerCadence.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace qm_cadence_test;

namespace {

class WorkerCadenceTest : public ::testing::Test {
protected:
    std::shared_ptr<QMWorkerCadence> makeCadence(QMQoSClass queueClass = QMQoSClass::userInitiated,
                                                 QMQoSClass minimum = QMQoSClass::userInitiated) {
        queue = makeQueue("worker", queueClass);
        auto made = QMWorkerCadence::make(*queue, minimum, environment.clock(), environment.timerFactory());
        EXPECT_TRUE(made.hasValue());
        return made.hasValue() ? made.value() : nullptr;
    }

    FakeEnvironment environment;
    std::optional<QMDispatchQueue> queue;
    TickRecorder recorder;
};

} // namespace

TEST(WorkerCadenceStatics, QoSOrderAndRanks) {
    EXPECT_EQ(QMWorkerCadence::fireRoundingToleranceNanoseconds, 1'000u);
    const QMQoSClass order[] = {QMQoSClass::background, QMQoSClass::utility, QMQoSClass::defaultClass,
                                QMQoSClass::userInitiated, QMQoSClass::userInteractive};
    for (std::size_t index = 0; index < 5; ++index) {
        EXPECT_EQ(QMWorkerCadence::qosOrder[index], order[index]);
        EXPECT_EQ(QMWorkerCadence::rank(order[index]), index);
    }
    EXPECT_EQ(QMWorkerCadence::rank(QMQoSClass::unspecified), std::nullopt);
}

TEST(WorkerCadenceStatics, QueueQoSFloor) {
    struct Case {
        QMQoSClass queueClass;
        QMQoSClass minimum;
        bool accepted;
    };
    using Q = QMQoSClass;
    const Case cases[] = {
        {Q::utility, Q::userInitiated, false},
        {Q::userInteractive, Q::userInitiated, true},
        {Q::userInitiated, Q::userInitiated, true},
        {Q::defaultClass, Q::userInitiated, false},
        {Q::background, Q::background, true},
        {Q::background, Q::utility, false},
        {Q::utility, Q::background, true},
        {Q::defaultClass, Q::utility, true},
        {Q::userInteractive, Q::userInteractive, true},
        {Q::userInitiated, Q::userInteractive, false},
        // An unspecified class has no rank: refused on either side.
        {Q::unspecified, Q::background, false},
        {Q::unspecified, Q::utility, false},
        {Q::unspecified, Q::defaultClass, false},
        {Q::unspecified, Q::userInitiated, false},
        {Q::unspecified, Q::userInteractive, false},
        {Q::unspecified, Q::unspecified, false},
        {Q::userInteractive, Q::unspecified, false},
    };
    FakeEnvironment environment;
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        const auto queue = makeQueue("floor." + std::to_string(index++), c.queueClass);
        const auto made =
            QMWorkerCadence::make(queue, c.minimum, environment.clock(), environment.timerFactory());
        ASSERT_EQ(made.hasValue(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(made.value()->queue(), queue);
            EXPECT_EQ(made.value()->minimumQoS(), c.minimum);
            EXPECT_FALSE(made.value()->isRunning());
            // A worker queue is tagged for affinity checks when its cadence is made.
            EXPECT_NE(QMThreadAffinityQueueTag(queue), nullptr);
        } else {
            EXPECT_EQ(made.error(), QMWorkerCadenceError::queueQoSBelowFloor(c.queueClass, c.minimum));
            EXPECT_EQ(QMThreadAffinityQueueTag(queue), nullptr);
        }
    }
    EXPECT_EQ(environment.timerCount(), 0u);
}

TEST(WorkerCadenceStatics, ErrorsCompareByCaseAndPayload) {
    using E = QMWorkerCadenceError;
    EXPECT_EQ(E::nonPositiveInterval(0), E::nonPositiveInterval(0));
    EXPECT_NE(E::nonPositiveInterval(0), E::nonPositiveInterval(-5));
    EXPECT_NE(E::nonPositiveInterval(-1), E::negativeLeeway(-1));
    EXPECT_EQ(E::notRunning(), E::notRunning());
    EXPECT_NE(E::queueQoSBelowFloor(QMQoSClass::utility, QMQoSClass::userInitiated),
              E::queueQoSBelowFloor(QMQoSClass::background, QMQoSClass::userInitiated));
    const auto floor = E::queueQoSBelowFloor(QMQoSClass::utility, QMQoSClass::userInitiated);
    ASSERT_NE(floor.as<E::QueueQoSBelowFloor>(), nullptr);
    EXPECT_EQ(floor.as<E::QueueQoSBelowFloor>()->actual, QMQoSClass::utility);
    EXPECT_EQ(floor.as<E::QueueQoSBelowFloor>()->required, QMQoSClass::userInitiated);
    EXPECT_EQ(floor.as<E::NotRunning>(), nullptr);
}

TEST_F(WorkerCadenceTest, StartValidatesIntervalAndCapsLeeway) {
    struct Case {
        std::int64_t interval;
        std::int64_t leeway;
        std::optional<QMWorkerCadenceError> error;
        std::int64_t usedLeeway;
    };
    using E = QMWorkerCadenceError;
    const Case cases[] = {
        {0, 0, E::nonPositiveInterval(0), 0},
        {-5, 0, E::nonPositiveInterval(-5), 0},
        {0, -1, E::nonPositiveInterval(0), 0}, // the interval is checked first
        {100, -1, E::negativeLeeway(-1), 0},
        {100, 80, std::nullopt, 50},
        {100, 50, std::nullopt, 50},
        {100, 10, std::nullopt, 10},
        {101, 80, std::nullopt, 50},
        {100, 0, std::nullopt, 0},
        {1, 5, std::nullopt, 0},
    };
    const auto cadence = makeCadence();
    environment.setNow(5'000);
    const auto first = cadence->start(1'000, 0, false, recorder.handler());
    ASSERT_TRUE(first.hasValue());
    std::size_t timers = environment.timerCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interval << " / " << c.leeway);
        const auto token = cadence->start(c.interval, c.leeway, false, recorder.handler());
        if (c.error) {
            ASSERT_FALSE(token.hasValue());
            EXPECT_EQ(token.error(), *c.error);
            // A refused start leaves the current run alone.
            EXPECT_EQ(environment.timerCount(), timers);
            EXPECT_FALSE(environment.lastTimer()->isCancelled());
        } else {
            ASSERT_TRUE(token.hasValue());
            ++timers;
            ASSERT_EQ(environment.timerCount(), timers);
            EXPECT_EQ(environment.lastTimer()->lastArming(),
                      (Arming{5'000 + std::uint64_t(c.interval), c.usedLeeway}));
        }
    }
}

TEST_F(WorkerCadenceTest, RefusedStartKeepsTheCurrentTokenCurrent) {
    const auto cadence = makeCadence();
    const auto token = cadence->start(100, 0, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    EXPECT_FALSE(cadence->start(0, 0, false, recorder.handler()).hasValue());
    EXPECT_FALSE(cadence->start(100, -1, false, recorder.handler()).hasValue());
    EXPECT_EQ(cadence->reconfigure(-1, 0).error(), QMWorkerCadenceError::nonPositiveInterval(-1));
    EXPECT_EQ(cadence->reconfigure(100, -7).error(), QMWorkerCadenceError::negativeLeeway(-7));
    EXPECT_TRUE(cadence->isCurrent(*token));
    EXPECT_TRUE(cadence->isRunning());
    EXPECT_EQ(environment.timerCount(), 1u);
    EXPECT_EQ(environment.lastTimer()->armings().size(), 1u);
}

TEST_F(WorkerCadenceTest, StartArmsOneTimerAtTheFirstDeadline) {
    const auto cadence = makeCadence();
    environment.setNow(900);
    const auto token = cadence->start(100, 30, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    EXPECT_EQ(token->generation, 1u);
    EXPECT_TRUE(cadence->isRunning());
    EXPECT_TRUE(cadence->isCurrent(*token));
    ASSERT_EQ(environment.timerCount(), 1u);
    const auto timer = environment.lastTimer();
    EXPECT_EQ(timer->armings(), (std::vector<Arming>{{1'000, 30}}));
    EXPECT_EQ(timer->activations(), 1);
    EXPECT_FALSE(timer->isCancelled());
    EXPECT_TRUE(recorder.ticks().empty());
}

TEST_F(WorkerCadenceTest, ImmediateFirstTickIsDueNow) {
    const auto cadence = makeCadence();
    environment.setNow(900);
    const auto token = cadence->start(100, 0, true, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    EXPECT_EQ(environment.lastTimer()->lastArming().deadline, 900u);
    environment.fireAt(900);
    ASSERT_EQ(recorder.ticks().size(), 1u);
    EXPECT_EQ(recorder.ticks()[0], (QMWorkerCadenceTick{*token, 1, 900, 900, 0}));
    EXPECT_EQ(environment.lastTimer()->lastArming().deadline, 1'000u);
}

TEST_F(WorkerCadenceTest, EarlyAndLateFirings) {
    struct Case {
        const char* name;
        std::int64_t interval;
        std::uint64_t startAt;
        std::uint64_t firedAt;
        bool admitted;
        std::uint64_t missed;
        std::uint64_t nextDeadline;
    };
    // Each row is a fresh run whose first deadline is startAt + interval.
    const Case cases[] = {
        {"on time", 100, 900, 1'000, true, 0, 1'100},
        {"late within the interval", 100, 900, 1'099, true, 0, 1'100},
        {"one interval late", 100, 900, 1'100, true, 1, 1'200},
        {"late by 3.5 intervals", 100, 900, 1'350, true, 3, 1'400},
        {"1 ns early", 100, 900, 999, true, 0, 1'100},
        {"500 ns early", 100'000, 0, 99'500, true, 0, 200'000},
        {"exactly 1 us early", 100'000, 0, 99'000, true, 0, 200'000},
        {"1,001 ns early", 100'000, 0, 98'999, false, 0, 100'000},
        {"2,000 ns early", 100'000, 0, 98'000, false, 0, 100'000},
        {"far too early", 100'000, 0, 10, false, 0, 100'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEnvironment env;
        TickRecorder ticks;
        const auto q = makeQueue("firings");
        auto cadence =
            QMWorkerCadence::make(q, QMQoSClass::userInitiated, env.clock(), env.timerFactory()).value();
        env.setNow(c.startAt);
        const auto token = cadence->start(c.interval, c.interval / 4, false, ticks.handler());
        ASSERT_TRUE(token.hasValue());
        const std::uint64_t deadline = c.startAt + std::uint64_t(c.interval);

        env.fireAt(c.firedAt);

        const auto timer = env.lastTimer();
        // The one-shot timer is re-armed on every firing, admitted or not.
        ASSERT_EQ(timer->armings().size(), 2u);
        EXPECT_EQ(timer->lastArming(), (Arming{c.nextDeadline, c.interval / 4}));
        if (c.admitted) {
            ASSERT_EQ(ticks.ticks().size(), 1u);
            // The raw clock reading is reported, not the rounded one.
            EXPECT_EQ(ticks.ticks()[0], (QMWorkerCadenceTick{*token, 1, deadline, c.firedAt, c.missed}));
        } else {
            EXPECT_TRUE(ticks.ticks().empty());
            // A refused firing does not count: the next admitted tick is still the first.
            env.fireAt(deadline);
            ASSERT_EQ(ticks.ticks().size(), 1u);
            EXPECT_EQ(ticks.ticks()[0], (QMWorkerCadenceTick{*token, 1, deadline, deadline, 0}));
        }
    }
}

TEST_F(WorkerCadenceTest, SequenceCountsAdmittedTicksOnAFixedGrid) {
    const auto cadence = makeCadence();
    environment.setNow(0);
    const auto token = cadence->start(1'000'000, 0, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());

    environment.fireAt(1'000'000); // on time
    environment.fireAt(1'500'000); // early: refused
    environment.fireAt(2'000'300); // a little late: the grid does not move
    environment.fireAt(5'200'000); // two grid points missed, reported, not fired
    environment.fireAt(6'000'000);

    const std::vector<QMWorkerCadenceTick> expected = {
        {*token, 1, 1'000'000, 1'000'000, 0},
        {*token, 2, 2'000'000, 2'000'300, 0},
        {*token, 3, 3'000'000, 5'200'000, 2},
        {*token, 4, 6'000'000, 6'000'000, 0},
    };
    EXPECT_EQ(recorder.ticks(), expected);
    const std::vector<Arming> armings = {{1'000'000, 0}, {2'000'000, 0}, {2'000'000, 0},
                                         {3'000'000, 0}, {6'000'000, 0}, {7'000'000, 0}};
    EXPECT_EQ(environment.lastTimer()->armings(), armings);
    EXPECT_EQ(environment.timerCount(), 1u);
}

TEST_F(WorkerCadenceTest, TicksRunOnTheCadenceQueue) {
    const auto cadence = makeCadence();
    std::atomic<int> onQueue{0};
    std::atomic<int> offQueue{0};
    const auto q = *queue;
    ASSERT_TRUE(cadence->start(
        100, 0, true, [&, q](const QMWorkerCadenceTick&) { (q.isCurrent() ? onQueue : offQueue)++; }));
    environment.fireAt(0);
    environment.fireAt(100);
    EXPECT_EQ(onQueue.load(), 2);
    EXPECT_EQ(offQueue.load(), 0);
}

TEST_F(WorkerCadenceTest, ReconfigureOnAnIdleCadenceFails) {
    const auto cadence = makeCadence();
    EXPECT_EQ(cadence->reconfigure(100, 10).error(), QMWorkerCadenceError::notRunning());
    // Validation comes first.
    EXPECT_EQ(cadence->reconfigure(0, 10).error(), QMWorkerCadenceError::nonPositiveInterval(0));
    EXPECT_FALSE(cadence->isRunning());
    EXPECT_EQ(environment.timerCount(), 0u);

    ASSERT_TRUE(cadence->start(100, 0, false, recorder.handler()));
    cadence->invalidate();
    EXPECT_EQ(cadence->reconfigure(100, 10).error(), QMWorkerCadenceError::notRunning());
}

TEST_F(WorkerCadenceTest, ReconfigureKeepsTheTimerAndStartsANewGeneration) {
    const auto cadence = makeCadence();
    environment.setNow(0);
    const auto first = cadence->start(1'000, 100, false, recorder.handler());
    ASSERT_TRUE(first.hasValue());
    environment.fireAt(1'000);
    environment.fireAt(2'000);

    environment.setNow(2'500);
    const auto second = cadence->reconfigure(4'000, 3'000);
    ASSERT_TRUE(second.hasValue());
    EXPECT_EQ(second->generation, first->generation + 1);
    EXPECT_FALSE(cadence->isCurrent(*first));
    EXPECT_TRUE(cadence->isCurrent(*second));
    EXPECT_TRUE(cadence->isRunning());
    // Same timer, re-armed from a fresh clock reading with the capped leeway.
    ASSERT_EQ(environment.timerCount(), 1u);
    EXPECT_FALSE(environment.lastTimer()->isCancelled());
    EXPECT_EQ(environment.lastTimer()->lastArming(), (Arming{6'500, 2'000}));

    environment.fireAt(6'500);
    const auto ticks = recorder.ticks();
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[2], (QMWorkerCadenceTick{*second, 1, 6'500, 6'500, 0}));
    EXPECT_EQ(environment.lastTimer()->lastArming(), (Arming{10'500, 2'000}));
}

TEST_F(WorkerCadenceTest, FiringOfARetiredTimerIsDropped) {
    const auto cadence = makeCadence();
    TickRecorder second;
    environment.setNow(0);
    ASSERT_TRUE(cadence->start(100, 0, false, recorder.handler()));
    const auto oldTimer = environment.lastTimer();
    const auto token = cadence->start(100, 0, false, second.handler());
    ASSERT_TRUE(token.hasValue());
    ASSERT_EQ(environment.timerCount(), 2u);
    EXPECT_TRUE(oldTimer->isCancelled());
    const auto newTimer = environment.lastTimer();
    EXPECT_NE(oldTimer, newTimer);

    // A firing of the old timer that was already on its way reaches nobody and re-arms nothing.
    environment.setNow(100);
    oldTimer->fire();
    EXPECT_TRUE(recorder.ticks().empty());
    EXPECT_TRUE(second.ticks().empty());
    EXPECT_EQ(oldTimer->armings().size(), 1u);
    EXPECT_EQ(newTimer->armings().size(), 1u);

    newTimer->fire();
    EXPECT_TRUE(recorder.ticks().empty());
    EXPECT_EQ(second.ticks(), (std::vector<QMWorkerCadenceTick>{{*token, 1, 100, 100, 0}}));
}

TEST_F(WorkerCadenceTest, AdmitRunsTheBodyOnlyForTheCurrentToken) {
    const auto cadence = makeCadence();
    environment.setNow(0);
    const auto token = cadence->start(100, 0, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    environment.fireAt(100);
    ASSERT_EQ(recorder.ticks().size(), 1u);
    const auto tick = recorder.ticks()[0];

    int ran = 0;
    EXPECT_TRUE(cadence->admit(tick.token, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);

    // The run changed after the tick was delivered: the tick is stale now.
    ASSERT_TRUE(cadence->reconfigure(200, 0));
    EXPECT_FALSE(cadence->admit(tick.token, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);

    cadence->invalidate();
    EXPECT_FALSE(cadence->admit(QMWorkerCadenceToken{token->generation + 2}, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
}

TEST_F(WorkerCadenceTest, AdmitBodyMayReenterTheCadence) {
    const auto cadence = makeCadence();
    std::optional<bool> admitted;
    std::optional<bool> runningAfter;
    ASSERT_TRUE(
        cadence->start(100, 0, true, [&, weak = std::weak_ptr(cadence)](const QMWorkerCadenceTick& tick) {
            const auto self = weak.lock();
            admitted = self->admit(tick.token, [&] {
                EXPECT_TRUE(self->isCurrent(tick.token));
                self->invalidate();
            });
            runningAfter = self->isRunning();
        }));
    environment.fireAt(0);
    EXPECT_EQ(admitted, true);
    EXPECT_EQ(runningAfter, false);
    EXPECT_TRUE(environment.lastTimer()->isCancelled());
}

TEST_F(WorkerCadenceTest, AdmitPassesAnExceptionThroughAndReleasesTheLock) {
    const auto cadence = makeCadence();
    const auto token = cadence->start(100, 0, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    EXPECT_THROW(cadence->admit(*token, [] { throw std::runtime_error("body failed"); }), std::runtime_error);
    // Another thread can still take the lock.
    auto running = std::async(std::launch::async, [&] { return cadence->isRunning(); });
    ASSERT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(running.get());
}

TEST_F(WorkerCadenceTest, RepeatingHandlerRunsOutsideTheLock) {
    const auto cadence = makeCadence();
    std::optional<bool> otherThreadSawRunning;
    ASSERT_TRUE(cadence->start(100, 0, true, [&, weak = std::weak_ptr(cadence)](const QMWorkerCadenceTick&) {
        const auto self = weak.lock();
        // Were the handler called under the cadence lock, this would never finish.
        auto other = std::async(std::launch::async, [self] { return self->isRunning(); });
        if (other.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
            otherThreadSawRunning = other.get();
        }
    }));
    environment.fireAt(0);
    EXPECT_EQ(otherThreadSawRunning, true);
}

TEST_F(WorkerCadenceTest, InvalidateEndsTheRun) {
    const auto cadence = makeCadence();
    environment.setNow(0);
    const auto token = cadence->start(100, 0, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    cadence->invalidate();
    EXPECT_FALSE(cadence->isRunning());
    EXPECT_FALSE(cadence->isCurrent(*token));
    const auto timer = environment.lastTimer();
    EXPECT_EQ(timer->cancellations(), 1);

    environment.fireAt(100);
    EXPECT_TRUE(recorder.ticks().empty());
    EXPECT_EQ(timer->armings().size(), 1u);

    // Invalidating an idle cadence is harmless; a new start gets a later generation.
    cadence->invalidate();
    const auto next = cadence->start(100, 0, false, recorder.handler());
    ASSERT_TRUE(next.hasValue());
    EXPECT_EQ(next->generation, token->generation + 3);
}

TEST_F(WorkerCadenceTest, ReleasingTheCadenceCancelsItsTimer) {
    auto cadence = makeCadence();
    ASSERT_TRUE(cadence->start(100, 0, false, recorder.handler()));
    const auto timer = environment.lastTimer();
    const std::weak_ptr<QMWorkerCadence> weak = cadence;
    cadence.reset();
    // The timer never kept the cadence alive.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(timer->cancellations(), 1);
    // A firing that arrives afterwards finds no cadence and does nothing.
    environment.fireAt(100);
    EXPECT_TRUE(recorder.ticks().empty());
    EXPECT_EQ(timer->armings().size(), 1u);
}

TEST_F(WorkerCadenceTest, ScheduleOnceDelays) {
    struct Case {
        std::int64_t after;
        std::uint64_t deadlineOffset;
    };
    // 0 fires as soon as the queue runs; below 2 the interval is 1 ns without an immediate tick.
    const Case cases[] = {{0, 0}, {1, 1},    {-3, 1}, {std::numeric_limits<std::int64_t>::min(), 1},
                          {2, 2}, {500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        FakeEnvironment env;
        const auto q = makeQueue("once");
        auto cadence =
            QMWorkerCadence::make(q, QMQoSClass::userInitiated, env.clock(), env.timerFactory()).value();
        env.setNow(10'000);
        std::atomic<int> calls{0};
        std::atomic<bool> ranOnQueue{false};
        ASSERT_TRUE(cadence->scheduleOnce(c.after, [&] {
            ++calls;
            ranOnQueue = q.isCurrent();
        }));
        EXPECT_TRUE(cadence->isRunning());
        ASSERT_EQ(env.timerCount(), 1u);
        EXPECT_EQ(env.lastTimer()->armings(), (std::vector<Arming>{{10'000 + c.deadlineOffset, 0}}));

        env.fireAt(10'000 + c.deadlineOffset);
        EXPECT_EQ(calls.load(), 1);
        EXPECT_TRUE(ranOnQueue.load());
        EXPECT_FALSE(cadence->isRunning());
        EXPECT_TRUE(env.lastTimer()->isCancelled());

        // A late duplicate firing never runs the handler again.
        env.fireAt(20'000);
        EXPECT_EQ(calls.load(), 1);
    }
}

TEST_F(WorkerCadenceTest, ScheduleOnceInvalidatedBeforeFiringNeverRuns) {
    const auto cadence = makeCadence();
    int calls = 0;
    ASSERT_TRUE(cadence->scheduleOnce(100, [&] { ++calls; }));
    cadence->invalidate();
    environment.fireAt(100);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(cadence->isRunning());
}

TEST_F(WorkerCadenceTest, StartWhileAOneShotIsPendingCancelsIt) {
    const auto cadence = makeCadence();
    environment.setNow(0);
    int calls = 0;
    ASSERT_TRUE(cadence->scheduleOnce(100, [&] { ++calls; }));
    const auto oneShotTimer = environment.lastTimer();
    const auto token = cadence->start(100, 0, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    EXPECT_TRUE(oneShotTimer->isCancelled());

    environment.setNow(100);
    oneShotTimer->fire();
    EXPECT_EQ(calls, 0);
    environment.lastTimer()->fire();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(recorder.ticks(), (std::vector<QMWorkerCadenceTick>{{*token, 1, 100, 100, 0}}));
    EXPECT_TRUE(cadence->isRunning());
}

TEST_F(WorkerCadenceTest, OneShotHandlerRunsAfterTheLockIsReleased) {
    const auto cadence = makeCadence();
    std::optional<bool> otherThreadSawRunning;
    ASSERT_TRUE(cadence->scheduleOnce(0, [&, weak = std::weak_ptr(cadence)] {
        const auto self = weak.lock();
        auto other = std::async(std::launch::async, [self] { return self->isRunning(); });
        if (other.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
            otherThreadSawRunning = other.get();
        }
    }));
    environment.fireAt(0);
    EXPECT_EQ(otherThreadSawRunning, false);
}

TEST_F(WorkerCadenceTest, TokenIsCurrentUntilTheRunChanges) {
    enum class Change { start, reconfigure, scheduleOnce, pause, invalidate };
    for (const Change change :
         {Change::start, Change::reconfigure, Change::scheduleOnce, Change::pause, Change::invalidate}) {
        SCOPED_TRACE(static_cast<int>(change));
        FakeEnvironment env;
        const auto q = makeQueue("current");
        auto cadence =
            QMWorkerCadence::make(q, QMQoSClass::userInitiated, env.clock(), env.timerFactory()).value();
        const auto token = cadence->start(100, 0, false, nullptr);
        ASSERT_TRUE(token.hasValue());
        EXPECT_TRUE(cadence->isCurrent(*token));
        EXPECT_TRUE(cadence->isCurrent(*token)); // asking does not change anything
        QMCancellationToken cancellation;
        std::atomic<int> completions{0};
        switch (change) {
        case Change::start:
            ASSERT_TRUE(cadence->start(100, 0, false, nullptr));
            break;
        case Change::reconfigure:
            ASSERT_TRUE(cadence->reconfigure(200, 0));
            break;
        case Change::scheduleOnce:
            ASSERT_TRUE(cadence->scheduleOnce(100, nullptr));
            break;
        case Change::pause:
            // A pause must be asked for off the main thread.
            std::thread([&] {
                cadence->pause(100, cancellation, [&](QMWorkerCadencePauseResult) { ++completions; });
            }).join();
            break;
        case Change::invalidate:
            cadence->invalidate();
            break;
        }
        EXPECT_FALSE(cadence->isCurrent(*token));
        // Earlier generations never become current again.
        EXPECT_FALSE(cadence->isCurrent(QMWorkerCadenceToken{0}));
        cancellation.cancel();
        EXPECT_EQ(completions.load(), change == Change::pause ? 1 : 0);
    }
}

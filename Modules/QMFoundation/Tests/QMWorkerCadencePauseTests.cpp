// Pauses on a cadence driven by a fake clock and timer. A pause is asked for off the main thread,
// as the worker that waits would.

#include "QMWorkerCadencePause.h"
#include "QMWorkerCadenceTestSupport.h"

#include <QMDispatch/QMTask.h>
#include <QMFoundation/QMWorkerCadence.h>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace qm_cadence_test;

namespace {

// Collects the outcomes a pause reports; there must be exactly one.
class PauseOutcomes {
public:
    QMWorkerCadence::PauseCompletion completion() {
        return [state = state_](QMWorkerCadencePauseResult result) {
            std::lock_guard lock(state->mutex);
            state->results.push_back(std::move(result));
        };
    }
    std::vector<QMWorkerCadencePauseResult> results() const {
        std::lock_guard lock(state_->mutex);
        return state_->results;
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<QMWorkerCadencePauseResult> results;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

const QMWorkerCadencePauseResult kSuccess{};
const QMWorkerCadencePauseResult kCancelled =
    QMUnexpected<QMWorkerCadencePauseError>(QMWorkerCadenceCancelled{});

class WorkerCadencePauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        cadence = QMWorkerCadence::make(queue, QMQoSClass::userInitiated, environment.clock(),
                                        environment.timerFactory())
                      .value();
    }

    // Starts the pause from a worker thread and returns once the call has returned.
    void pauseOffMain(std::int64_t interval) {
        std::thread([&] { cadence->pause(interval, cancellation, outcomes.completion()); }).join();
    }

    FakeEnvironment environment;
    QMDispatchQueue queue = makeQueue("pause");
    std::shared_ptr<QMWorkerCadence> cadence;
    QMCancellationToken cancellation;
    PauseOutcomes outcomes;
};

} // namespace

TEST_F(WorkerCadencePauseTest, WaitsOneIntervalThenSucceeds) {
    environment.setNow(1'000);
    pauseOffMain(5'000);
    EXPECT_TRUE(cadence->isRunning());
    ASSERT_EQ(environment.timerCount(), 1u);
    EXPECT_EQ(environment.lastTimer()->armings(), (std::vector<Arming>{{6'000, 0}}));
    EXPECT_TRUE(outcomes.results().empty());

    environment.fireAt(4'000); // too early: still waiting
    EXPECT_TRUE(outcomes.results().empty());

    environment.fireAt(6'000);
    EXPECT_EQ(outcomes.results(), (std::vector<QMWorkerCadencePauseResult>{kSuccess}));
    EXPECT_FALSE(cadence->isRunning());
    EXPECT_TRUE(environment.lastTimer()->isCancelled());

    // The cancellation handler was removed: a later cancel changes nothing.
    cancellation.cancel();
    environment.fireAt(7'000);
    EXPECT_EQ(outcomes.results().size(), 1u);
}

TEST_F(WorkerCadencePauseTest, CompletionRunsOnTheQueueOutsideEveryLock) {
    std::optional<bool> onQueue;
    std::optional<bool> otherThreadSawRunning;
    std::thread([&] {
        cadence->pause(100, cancellation, [&](QMWorkerCadencePauseResult) {
            onQueue = queue.isCurrent();
            auto other = std::async(std::launch::async, [this] { return cadence->isRunning(); });
            if (other.wait_for(std::chrono::seconds(10)) == std::future_status::ready) {
                otherThreadSawRunning = other.get();
            }
        });
    }).join();
    environment.fireAt(100);
    EXPECT_EQ(onQueue, true);
    EXPECT_EQ(otherThreadSawRunning, false);
}

TEST_F(WorkerCadencePauseTest, CancelledWhileWaiting) {
    pauseOffMain(100);
    EXPECT_TRUE(cadence->isRunning());
    cancellation.cancel();
    EXPECT_EQ(outcomes.results(), (std::vector<QMWorkerCadencePauseResult>{kCancelled}));
    EXPECT_FALSE(cadence->isRunning());
    EXPECT_TRUE(environment.lastTimer()->isCancelled());

    // A firing that was already on its way finds the pause over.
    environment.fireAt(100);
    EXPECT_EQ(outcomes.results().size(), 1u);
}

TEST_F(WorkerCadencePauseTest, AlreadyCancelledTaskEndsAtOnce) {
    cancellation.cancel();
    pauseOffMain(100);
    EXPECT_EQ(outcomes.results(), (std::vector<QMWorkerCadencePauseResult>{kCancelled}));
    EXPECT_FALSE(cadence->isRunning());
    environment.fireAt(100);
    EXPECT_EQ(outcomes.results().size(), 1u);
}

TEST_F(WorkerCadencePauseTest, InvalidIntervalEndsWithTheCadenceError) {
    for (const std::int64_t interval : {std::int64_t{0}, std::int64_t{-5}}) {
        PauseOutcomes local;
        std::thread([&] { cadence->pause(interval, cancellation, local.completion()); }).join();
        const std::vector<QMWorkerCadencePauseResult> expected = {
            QMUnexpected<QMWorkerCadencePauseError>(QMWorkerCadenceError::nonPositiveInterval(interval))};
        EXPECT_EQ(local.results(), expected);
        EXPECT_FALSE(cadence->isRunning());
    }
    EXPECT_EQ(environment.timerCount(), 0u);
}

TEST_F(WorkerCadencePauseTest, RetiresTheCurrentRun) {
    TickRecorder recorder;
    const auto token = cadence->start(100, 0, false, recorder.handler());
    ASSERT_TRUE(token.hasValue());
    const auto repeating = environment.lastTimer();
    pauseOffMain(1'000);
    EXPECT_FALSE(cadence->isCurrent(*token));
    EXPECT_TRUE(repeating->isCancelled());
    repeating->fire();
    EXPECT_TRUE(recorder.ticks().empty());
    environment.fireAt(1'000);
    EXPECT_EQ(outcomes.results(), (std::vector<QMWorkerCadencePauseResult>{kSuccess}));
}

TEST_F(WorkerCadencePauseTest, InvalidatedPauseWaitsForItsCancellation) {
    // Ending the run from outside does not end the pause; its task's cancellation does.
    pauseOffMain(100);
    cadence->invalidate();
    environment.fireAt(100);
    EXPECT_TRUE(outcomes.results().empty());
    cancellation.cancel();
    EXPECT_EQ(outcomes.results(), (std::vector<QMWorkerCadencePauseResult>{kCancelled}));
}

TEST_F(WorkerCadencePauseTest, PendingPauseKeepsTheCadenceAlive) {
    pauseOffMain(100);
    const std::weak_ptr<QMWorkerCadence> weak = cadence;
    cadence.reset();
    ASSERT_FALSE(weak.expired());
    environment.fireAt(100);
    EXPECT_EQ(outcomes.results(), (std::vector<QMWorkerCadencePauseResult>{kSuccess}));
    EXPECT_TRUE(weak.expired());
}

TEST_F(WorkerCadencePauseTest, FiringAndCancellationRaceResumesExactlyOnce) {
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        QMCancellationToken token;
        PauseOutcomes local;
        environment.setNow(0);
        std::thread([&] { cadence->pause(10, token, local.completion()); }).join();
        const auto timer = environment.lastTimer();
        environment.setNow(10);
        std::thread canceller([&] { token.cancel(); });
        timer->fire();
        canceller.join();
        const auto results = local.results();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0] == kSuccess || results[0] == kCancelled);
        EXPECT_FALSE(cadence->isRunning());
    }
}

TEST_F(WorkerCadencePauseTest, PauseInsideATask) {
    // The cancellation token of a task stands for the waiting task.
    environment.setNow(0);
    std::promise<QMWorkerCadencePauseResult> finished;
    auto future = finished.get_future();
    const auto task = QMTask::detached(QMTaskPriority::utility, [&](const QMCancellationToken& token) {
        cadence->pause(50, token, [&](QMWorkerCadencePauseResult result) { finished.set_value(result); });
    });
    ASSERT_TRUE(task.waitFor(std::chrono::seconds(10)));
    ASSERT_EQ(environment.timerCount(), 1u);
    task.cancel();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(future.get(), kCancelled);
    EXPECT_FALSE(cadence->isRunning());
}

TEST(WorkerCadencePauseState, InstallThenFinish) {
    QMWorkerCadencePause pause;
    std::vector<QMWorkerCadencePauseResult> resumed;
    pause.install([&](QMWorkerCadencePauseResult result) { resumed.push_back(result); });
    EXPECT_TRUE(resumed.empty());
    pause.finish(kSuccess);
    pause.finish(kCancelled);
    EXPECT_EQ(resumed, (std::vector<QMWorkerCadencePauseResult>{kSuccess}));
}

TEST(WorkerCadencePauseState, FinishThenInstallResumesAtInstall) {
    QMWorkerCadencePause pause;
    pause.finish(kCancelled);
    pause.finish(kSuccess); // the first finish wins
    std::vector<QMWorkerCadencePauseResult> resumed;
    pause.install([&](QMWorkerCadencePauseResult result) { resumed.push_back(result); });
    EXPECT_EQ(resumed, (std::vector<QMWorkerCadencePauseResult>{kCancelled}));
}

TEST(WorkerCadencePauseState, DeferredFinishResumesOnlyWhenRun) {
    QMWorkerCadencePause pause;
    std::vector<QMWorkerCadencePauseResult> resumed;
    pause.install([&](QMWorkerCadencePauseResult result) { resumed.push_back(result); });
    auto resume = pause.finishDeferred(kSuccess);
    ASSERT_TRUE(resume);
    EXPECT_TRUE(resumed.empty());
    EXPECT_FALSE(pause.finishDeferred(kCancelled)); // already decided
    resume();
    EXPECT_EQ(resumed, (std::vector<QMWorkerCadencePauseResult>{kSuccess}));

    // Without a continuation there is nothing to resume yet.
    QMWorkerCadencePause early;
    EXPECT_FALSE(early.finishDeferred(kSuccess));
}

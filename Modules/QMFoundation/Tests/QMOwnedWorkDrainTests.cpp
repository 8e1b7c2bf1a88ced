#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMDispatch/QMTask.h>
#include <QMFoundation/QMOwnedWorkDrain.h>
#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kHangGuard = 10s;

// The completions a drain call reported, in order; filled on the main thread.
struct DrainResults {
    std::vector<bool> results;
    bool onMain = true;

    std::function<void(bool)> completion() {
        return [this](bool drained) {
            onMain = onMain && QMDispatchIsMainThread();
            results.push_back(drained);
        };
    }
};

QMDispatchQueue makeWorkerQueue(const char* label) {
    return QMDispatchQueue::makeSerial(label, {false, QMQoSClass::utility, 0});
}

} // namespace

TEST(QMOwnedWorkDrain, BeginAfterRetireAdmitsNothingAndLeavesNothingToWaitFor) {
    QMOwnedWorkDrain drain;
    drain.retire();
    EXPECT_EQ(drain.begin(), nullptr);
    EXPECT_EQ(drain.begin(), nullptr);
    drain.retire();

    DrainResults results;
    drain.drain(QMDispatchQueue::main(), results.completion());
    // Even with nothing outstanding the answer comes through the given queue.
    EXPECT_TRUE(results.results.empty());
    EXPECT_EQ(QMDispatchDrainMainQueue(), 1u);
    EXPECT_EQ(results.results, std::vector<bool>{true});
    EXPECT_TRUE(results.onMain);
}

TEST(QMOwnedWorkDrain, DrainOfAnOpenDrainAnswersFalseAtOnce) {
    QMOwnedWorkDrain drain;
    auto ticket = drain.begin();
    ASSERT_NE(ticket, nullptr);
    DrainResults results;
    drain.drain(QMDispatchQueue::main(), results.completion());
    EXPECT_EQ(results.results, std::vector<bool>{false});

    // The refused call claimed nothing: the first drain after retirement still waits.
    drain.retire();
    drain.drain(QMDispatchQueue::main(), results.completion());
    ticket->finish();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return results.results.size() == 2; }, kHangGuard));
    EXPECT_EQ(results.results, (std::vector<bool>{false, true}));
}

TEST(QMOwnedWorkDrain, SecondDrainAnswersFalseWhileTheFirstStillWaits) {
    QMOwnedWorkDrain drain;
    auto ticket = drain.begin();
    ASSERT_NE(ticket, nullptr);
    drain.retire();

    DrainResults first;
    DrainResults second;
    drain.drain(QMDispatchQueue::main(), first.completion());
    drain.drain(QMDispatchQueue::main(), second.completion());
    EXPECT_EQ(second.results, std::vector<bool>{false});
    QMDispatchDrainMainQueue();
    EXPECT_TRUE(first.results.empty());

    ticket->finish();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return !first.results.empty(); }, kHangGuard));
    EXPECT_EQ(first.results, std::vector<bool>{true});
    EXPECT_TRUE(first.onMain);
    EXPECT_EQ(second.results, std::vector<bool>{false});
}

TEST(QMOwnedWorkDrain, FinishingATicketTwiceEndsItsUnitOnce) {
    QMOwnedWorkDrain drain;
    auto a = drain.begin();
    auto b = drain.begin();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    drain.retire();

    DrainResults results;
    drain.drain(QMDispatchQueue::main(), results.completion());
    a->finish();
    a->finish();
    QMDispatchDrainMainQueue();
    EXPECT_TRUE(results.results.empty()) << "b is still outstanding";

    b->finish();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return !results.results.empty(); }, kHangGuard));
    EXPECT_EQ(results.results, std::vector<bool>{true});
}

TEST(QMOwnedWorkDrain, ConcurrentFinishesOfOneTicketLeaveTheGroupOnce) {
    // Leaving the group more often than entering it stops the process, so surviving is the check.
    QMOwnedWorkDrain drain;
    auto ticket = drain.begin();
    auto other = drain.begin();
    ASSERT_NE(ticket, nullptr);
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            ticket->finish();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    drain.retire();
    DrainResults results;
    drain.drain(QMDispatchQueue::main(), results.completion());
    QMDispatchDrainMainQueue();
    EXPECT_TRUE(results.results.empty());
    other->finish();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return !results.results.empty(); }, kHangGuard));
    EXPECT_EQ(results.results, std::vector<bool>{true});
}

TEST(QMOwnedWorkDrain, DrainWaitsForWorkOnOtherQueuesAndAnswersOnTheGivenQueue) {
    auto drain = std::make_shared<QMOwnedWorkDrain>();
    const auto worker = makeWorkerQueue("test.drain.worker");
    const auto answerQueue = makeWorkerQueue("test.drain.answer");
    std::latch release(1);
    std::atomic<int> finishedUnits{0};
    for (int i = 0; i < 3; ++i) {
        auto ticket = drain->begin();
        ASSERT_NE(ticket, nullptr);
        worker.async([&, ticket] {
            release.wait();
            finishedUnits.fetch_add(1);
            ticket->finish();
        });
    }
    drain->retire();

    std::promise<std::pair<bool, int>> answered;
    drain->drain(answerQueue, [&](bool drained) {
        answered.set_value({drained && answerQueue.isCurrent(), finishedUnits.load()});
    });
    release.count_down();
    auto future = answered.get_future();
    ASSERT_EQ(future.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_EQ(future.get(), std::make_pair(true, 3));
}

TEST(QMOwnedWorkDrain, EveryTicketAdmittedBeforeRetirementIsWaitedFor) {
    auto drain = std::make_shared<QMOwnedWorkDrain>();
    constexpr int kThreads = 8;
    std::atomic<int> admitted{0};
    std::atomic<int> finished{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                auto ticket = drain->begin();
                if (!ticket) {
                    return;
                }
                admitted.fetch_add(1);
                std::this_thread::yield();
                finished.fetch_add(1);
                ticket->finish();
            }
        });
    }
    while (admitted.load() < 100) {
        std::this_thread::yield();
    }
    drain->retire();

    std::optional<bool> drained;
    int admittedAtAnswer = -1;
    int finishedAtAnswer = -2;
    drain->drain(QMDispatchQueue::main(), [&](bool result) {
        drained = result;
        admittedAtAnswer = admitted.load();
        finishedAtAnswer = finished.load();
    });
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return drained.has_value(); }, kHangGuard));
    stop = true;
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_TRUE(*drained);
    EXPECT_EQ(admittedAtAnswer, finishedAtAnswer);
    EXPECT_EQ(admitted.load(), admittedAtAnswer) << "nothing was admitted after retirement";
}

namespace {

struct TaskFlavour {
    const char* name;
    bool detached;
    std::optional<QMTaskPriority> priority;
};

void PrintTo(const TaskFlavour& flavour, std::ostream* out) {
    *out << flavour.name;
}

class QMOwnedWorkDrainAdmittedTask : public testing::TestWithParam<TaskFlavour> {};

std::string flavourName(const testing::TestParamInfo<TaskFlavour>& info) {
    return info.param.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Flavours, QMOwnedWorkDrainAdmittedTask,
                         testing::Values(TaskFlavour{"Inherited", false, std::nullopt},
                                         TaskFlavour{"InheritedUtility", false, QMTaskPriority::utility},
                                         TaskFlavour{"Detached", true, std::nullopt},
                                         TaskFlavour{"DetachedUserInitiated", true,
                                                     QMTaskPriority::userInitiated}),
                         flavourName);

TEST_P(QMOwnedWorkDrainAdmittedTask, CancelledTaskStillFinishesItsTicketWhenItsOperationReturns) {
    const auto flavour = GetParam();
    auto drain = std::make_shared<QMOwnedWorkDrain>();
    auto ticket = drain->begin();
    ASSERT_NE(ticket, nullptr);

    std::latch operationMayReturn(1);
    auto handle = QMOwnedWorkDrain::runAdmittedTask(
        ticket, flavour.priority, flavour.detached, [&](const QMCancellationToken& token) {
            operationMayReturn.wait();
            return token.isCancelled() ? std::string("cancelled") : std::string("ran");
        });
    EXPECT_EQ(handle.task().priority(), flavour.priority);
    drain->retire();
    std::optional<bool> drained;
    drain->drain(QMDispatchQueue::main(), [&](bool result) { drained = result; });

    handle.cancel();
    EXPECT_TRUE(handle.isCancelled());
    QMDispatchDrainMainQueue();
    EXPECT_FALSE(drained.has_value()) << "the operation has not returned yet";

    operationMayReturn.count_down();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return drained.has_value(); }, kHangGuard));
    EXPECT_TRUE(*drained);
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(handle.value(), "cancelled");
}

TEST_P(QMOwnedWorkDrainAdmittedTask, InheritsTheCallersSerialQueueUnlessDetached) {
    const auto flavour = GetParam();
    auto drain = std::make_shared<QMOwnedWorkDrain>();
    const auto caller = makeWorkerQueue("test.drain.caller");
    std::promise<QMOwnedWorkDrainTask<bool>> started;
    caller.async([&] {
        auto ticket = drain->begin();
        started.set_value(QMOwnedWorkDrain::runAdmittedTask(
            ticket, flavour.priority, flavour.detached,
            [caller](const QMCancellationToken&) { return caller.isCurrent(); }));
    });
    auto future = started.get_future();
    ASSERT_EQ(future.wait_for(kHangGuard), std::future_status::ready);
    const auto handle = future.get();
    ASSERT_TRUE(handle.task().waitFor(kHangGuard));
    EXPECT_EQ(handle.value(), !flavour.detached);

    drain->retire();
    std::optional<bool> drained;
    drain->drain(QMDispatchQueue::main(), [&](bool result) { drained = result; });
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return drained.has_value(); }, kHangGuard));
    EXPECT_TRUE(*drained);
}

TEST(QMOwnedWorkDrain, AdmittedTaskWithoutAValueFinishesItsTicket) {
    auto drain = std::make_shared<QMOwnedWorkDrain>();
    std::atomic<bool> ran{false};
    auto handle = QMOwnedWorkDrain::runAdmittedTask(drain->begin(), std::nullopt, true,
                                                    [&](const QMCancellationToken&) { ran = true; });
    drain->retire();
    std::optional<bool> drained;
    drain->drain(QMDispatchQueue::main(), [&](bool result) { drained = result; });
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return drained.has_value(); }, kHangGuard));
    EXPECT_TRUE(*drained);
    handle.value();
    EXPECT_TRUE(ran.load());
}

TEST(QMOwnedWorkDrain, AdmittedTaskValueReachesAWhenFinishedCallback) {
    auto drain = std::make_shared<QMOwnedWorkDrain>();
    auto handle = QMOwnedWorkDrain::runAdmittedTask(drain->begin(), QMTaskPriority::utility, true,
                                                    [](const QMCancellationToken&) { return 41 + 1; });
    std::promise<int> value;
    handle.whenFinished([&](const int& result) { value.set_value(result); });
    auto future = value.get_future();
    ASSERT_EQ(future.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_EQ(future.get(), 42);
}

TEST(QMOwnedWorkDrain, DefaultMainDeliveryRunsAfterTheQueueAndTheMainBlocksItSubmitted) {
    const auto worker = makeWorkerQueue("test.drain.delivery");
    std::vector<std::string> order;
    std::latch release(1);
    worker.async([&] {
        release.wait();
        QMDispatchQueue::main().async([&] { order.push_back("first delivery"); });
    });
    worker.async([&] { QMDispatchQueue::main().async([&] { order.push_back("second delivery"); }); });

    bool done = false;
    QMOwnedWorkDrain::drainDefaultMainDelivery(worker, [&] {
        EXPECT_TRUE(QMDispatchIsMainThread());
        order.push_back("drained");
        done = true;
    });
    QMDispatchDrainMainQueue();
    EXPECT_FALSE(done) << "the worker is still held";

    release.count_down();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return done; }, kHangGuard));
    EXPECT_EQ(order, (std::vector<std::string>{"first delivery", "second delivery", "drained"}));
}

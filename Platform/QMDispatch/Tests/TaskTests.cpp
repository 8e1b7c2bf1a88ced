#include "DispatchTestGate.h"

#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMTask.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(QMCancellationToken, CancelRunsEachRemainingHandlerOnce) {
    const QMCancellationToken token;
    int first = 0;
    int removed = 0;
    int last = 0;
    EXPECT_NE(token.addHandler([&] { ++first; }), 0u);
    const auto removedId = token.addHandler([&] { ++removed; });
    EXPECT_NE(token.addHandler([&] { ++last; }), 0u);
    token.removeHandler(removedId);
    EXPECT_FALSE(token.isCancelled());

    token.cancel();
    token.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(last, 1);
}

TEST(QMCancellationToken, HandlerAddedAfterCancelRunsAtOnceOnTheCaller) {
    const QMCancellationToken token;
    token.cancel();
    std::thread::id ranOn;
    EXPECT_EQ(token.addHandler([&] { ranOn = std::this_thread::get_id(); }), 0u);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(QMCancellationToken, HandlersMayTouchTheTokenWhileItCancels) {
    const QMCancellationToken token;
    bool sawCancelled = false;
    int nested = 0;
    token.addHandler([&] {
        // Handlers run outside the token's lock.
        sawCancelled = token.isCancelled();
        token.addHandler([&] { ++nested; });
    });
    token.cancel();
    EXPECT_TRUE(sawCancelled);
    EXPECT_EQ(nested, 1);
}

TEST(QMTask, RunsItsOperationAndReportsItFinished) {
    std::atomic<bool> ran{false};
    std::optional<QMTask> seenCurrent;
    const auto task = QMTask::detached(QMTaskPriority::utility, [&](const QMCancellationToken& token) {
        ran = !token.isCancelled();
        seenCurrent = QMTask::current();
    });
    ASSERT_TRUE(task.waitFor(20s));
    task.wait();
    EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(ran);
    ASSERT_TRUE(seenCurrent.has_value());
    EXPECT_EQ(*seenCurrent, task);
    EXPECT_FALSE(QMTask::current().has_value());
    EXPECT_EQ(task.priority(), QMTaskPriority::utility);
}

TEST(QMTask, CancellingReachesAnOperationThatPollsItsToken) {
    DispatchTestGate started;
    std::atomic<int> rounds{0};
    const auto task = QMTask::detached(std::nullopt, [&](const QMCancellationToken& token) {
        started.open();
        while (!token.isCancelled()) {
            ++rounds;
            std::this_thread::yield();
        }
    });
    started.pass();
    EXPECT_FALSE(task.isCancelled());
    task.cancel();
    EXPECT_TRUE(task.isCancelled());
    EXPECT_TRUE(task.cancellationToken().isCancelled());
    ASSERT_TRUE(task.waitFor(20s));
}

TEST(QMTask, CancellingWakesAnOperationThroughItsHandler) {
    DispatchTestGate registered;
    const auto task = QMTask::detached(std::nullopt, [&](const QMCancellationToken& token) {
        DispatchTestGate cancelled;
        const auto id = token.addHandler([&] { cancelled.open(); });
        registered.open();
        cancelled.pass();
        token.removeHandler(id);
    });
    registered.pass();
    EXPECT_FALSE(task.waitFor(1ms)) << "the operation waits for cancellation";
    task.cancel();
    ASSERT_TRUE(task.waitFor(20s));
}

TEST(QMTask, WhenFinishedRunsOnceTheOperationReturned) {
    DispatchTestGate release;
    const auto task = QMTask::detached(std::nullopt, [&](const QMCancellationToken&) { release.pass(); });
    DispatchTestCounter callbacks;
    std::atomic<bool> finishedWhenCalled{false};
    task.whenFinished([&] {
        finishedWhenCalled = task.isFinished();
        callbacks.bump();
    });
    EXPECT_EQ(callbacks.value(), 0);
    release.open();
    ASSERT_TRUE(callbacks.waitFor(1));
    EXPECT_TRUE(finishedWhenCalled);

    // On a finished task the callback runs at once, on the caller.
    std::thread::id ranOn;
    task.whenFinished([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(QMTask, AttachedTaskInheritsPriorityAndSerialQueue) {
    const auto queue = QMDispatchQueue::makeSerial("test.task.inherit", {});
    struct Seen {
        std::optional<QMTaskPriority> priority;
        bool onQueue = false;
    };
    Seen parent, child, loose;
    std::mutex mutex;
    std::vector<QMTask> tasks;
    DispatchTestCounter started;
    queue.async([&] {
        const auto parentTask = QMTask::start(QMTaskPriority::userInitiated, [&](const QMCancellationToken&) {
            parent = {QMTask::current()->priority(), queue.isCurrent()};
            const auto childTask = QMTask::start(std::nullopt, [&](const QMCancellationToken&) {
                child = {QMTask::current()->priority(), queue.isCurrent()};
            });
            const auto looseTask = QMTask::detached(std::nullopt, [&](const QMCancellationToken&) {
                loose = {QMTask::current()->priority(), queue.isCurrent()};
            });
            std::lock_guard lock(mutex);
            tasks.push_back(childTask);
            tasks.push_back(looseTask);
            started.bump();
        });
        std::lock_guard lock(mutex);
        tasks.push_back(parentTask);
        started.bump();
    });
    ASSERT_TRUE(started.waitFor(2));
    std::vector<QMTask> all;
    {
        std::lock_guard lock(mutex);
        all = tasks;
    }
    ASSERT_EQ(all.size(), 3u);
    for (const auto& task : all) {
        ASSERT_TRUE(task.waitFor(20s));
    }
    // A task started from a serial queue keeps that queue; its child keeps the queue and the priority.
    EXPECT_EQ(parent.priority, QMTaskPriority::userInitiated);
    EXPECT_TRUE(parent.onQueue);
    EXPECT_EQ(child.priority, QMTaskPriority::userInitiated);
    EXPECT_TRUE(child.onQueue);
    EXPECT_EQ(loose.priority, std::nullopt);
    EXPECT_FALSE(loose.onQueue);
}

TEST(QMTask, PriorityChoosesTheThreadClass) {
    struct Row {
        QMTaskPriority priority;
        QMQoSClass qosClass;
    };
    for (const Row row : {Row{QMTaskPriority::background, QMQoSClass::background},
                          Row{QMTaskPriority::utility, QMQoSClass::utility},
                          Row{QMTaskPriority::medium, QMQoSClass::defaultClass},
                          Row{QMTaskPriority::userInitiated, QMQoSClass::userInitiated}}) {
        EXPECT_EQ(QMTaskPriorityQoSClass(row.priority), row.qosClass);
        std::atomic<QMQoSClass> seen{QMQoSClass::unspecified};
        const auto task = QMTask::detached(
            row.priority, [&](const QMCancellationToken&) { seen = QMDispatchCurrentThreadQoS().qosClass; });
        ASSERT_TRUE(task.waitFor(20s));
        EXPECT_EQ(seen.load(), row.qosClass);
    }
}

#include "DispatchTestGate.h"

#include <QMDispatch/QMDispatchGroup.h>
#include <QMDispatch/QMMainQueue.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(QMDispatchGroup, EnterAndLeaveKeepTheCount) {
    const QMDispatchGroup group;
    EXPECT_EQ(group.outstanding(), 0);
    group.enter();
    group.enter();
    EXPECT_EQ(group.outstanding(), 2);
    EXPECT_FALSE(group.wait(1ms));
    group.leave();
    EXPECT_EQ(group.outstanding(), 1);
    EXPECT_FALSE(group.wait(0ns));
    group.leave();
    EXPECT_EQ(group.outstanding(), 0);
    EXPECT_TRUE(group.wait(0ns));
    EXPECT_TRUE(group.wait());
}

TEST(QMDispatchGroup, WaitReturnsWhenTheLastUnitLeavesOnAnotherThread) {
    const QMDispatchGroup group;
    const auto queue = QMDispatchQueue::makeSerial("test.group.wait", {});
    DispatchTestGate release;
    for (int i = 0; i < 3; ++i) {
        group.async(queue, [&] { release.pass(); });
    }
    EXPECT_EQ(group.outstanding(), 3);
    EXPECT_FALSE(group.wait(1ms)) << "units are still held";
    release.open();
    EXPECT_TRUE(group.wait(20s));
    EXPECT_EQ(group.outstanding(), 0);
}

TEST(QMDispatchGroup, NotifyRunsOnItsQueueAfterEveryUnitLeft) {
    const QMDispatchGroup group;
    const auto work = QMDispatchQueue::global(QMQoSClass::utility);
    const auto notifyQueue = QMDispatchQueue::makeSerial("test.group.notify", {});
    std::atomic<int> done{0};
    DispatchTestGate release;
    for (int i = 0; i < 20; ++i) {
        group.async(work, [&] {
            release.pass();
            ++done;
        });
    }
    DispatchTestCounter notified;
    std::atomic<int> doneWhenNotified{-1};
    std::atomic<bool> onNotifyQueue{false};
    group.notify(notifyQueue, [&] {
        doneWhenNotified = done.load();
        onNotifyQueue = notifyQueue.isCurrent();
        notified.bump();
    });
    EXPECT_EQ(notified.value(), 0);
    release.open();
    ASSERT_TRUE(notified.waitFor(1));
    EXPECT_EQ(doneWhenNotified.load(), 20);
    EXPECT_TRUE(onNotifyQueue);
}

TEST(QMDispatchGroup, NotifyOnAnEmptyGroupSubmitsAtOnce) {
    const QMDispatchGroup group;
    DispatchTestCounter notified;
    group.notify(QMDispatchQueue::makeSerial("test.group.empty", {}), [&] { notified.bump(); });
    ASSERT_TRUE(notified.waitFor(1));
}

TEST(QMDispatchGroup, NotifyOntoTheMainQueueWaitsForTheMainThreadToDrain) {
    ASSERT_TRUE(QMDispatchIsMainThread());
    const QMDispatchGroup group;
    std::atomic<bool> notified{false};
    group.enter();
    group.notify(QMDispatchQueue::main(), [&] { notified = QMDispatchIsMainThread(); });
    QMDispatchQueue::global(QMQoSClass::defaultClass).async([group] { group.leave(); });
    EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return notified.load(); }, 20s));
}

TEST(QMDispatchGroupDeathTest, LeavingMoreOftenThanEnteringStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QMDispatchGroup group;
    group.enter();
    group.leave();
    EXPECT_DEATH(group.leave(), "group left more often than entered");
}

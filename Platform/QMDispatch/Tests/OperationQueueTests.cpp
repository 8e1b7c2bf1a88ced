#include "DispatchTestGate.h"

#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMOperationQueue.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

using namespace std::chrono_literals;

TEST(QMOperationQueue, OnASerialUnderlyingQueueOperationsRunInOrderOneAtATime) {
    const QMOperationQueue operations("test.operations.serial");
    const auto underlying = QMDispatchQueue::makeSerial("test.operations.underlying", {});
    operations.setUnderlyingQueue(underlying);
    ASSERT_TRUE(operations.underlyingQueue().has_value());
    EXPECT_EQ(*operations.underlyingQueue(), underlying);

    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> offUnderlying{false};
    for (int i = 0; i < 200; ++i) {
        operations.addOperation([&, i] {
            if (running.fetch_add(1) != 0) {
                overlapped = true;
            }
            if (!underlying.isCurrent()) {
                offUnderlying = true;
            }
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    operations.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(operations.operationCount(), 0u);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offUnderlying);
}

TEST(QMOperationQueue, WithoutAnUnderlyingQueueOperationsRunOnThePoolOfItsClass) {
    const QMOperationQueue operations("test.operations.qos");
    EXPECT_EQ(operations.qualityOfService(), kQMOperationQueueDefaultQoS);
    EXPECT_FALSE(operations.underlyingQueue().has_value());
    operations.setQualityOfService(static_cast<std::int32_t>(QMQoSClass::utility));
    EXPECT_EQ(operations.qualityOfService(), static_cast<std::int32_t>(QMQoSClass::utility));

    std::atomic<std::int32_t> seenClass{0};
    std::atomic<bool> onGlobal{false};
    operations.addOperation([&] {
        seenClass = static_cast<std::int32_t>(QMDispatchCurrentThreadQoS().qosClass);
        onGlobal = QMDispatchQueue::global(QMQoSClass::utility).isCurrent();
    });
    operations.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(seenClass.load(), static_cast<std::int32_t>(QMQoSClass::utility));
    EXPECT_TRUE(onGlobal);
}

TEST(QMOperationQueue, CountHoldsWaitingAndRunningOperations) {
    const QMOperationQueue operations("test.operations.count");
    operations.setUnderlyingQueue(QMDispatchQueue::makeSerial("test.operations.count.queue", {}));
    DispatchTestGate gate;
    std::atomic<bool> started{false};
    operations.addOperation([&] {
        started = true;
        gate.pass();
    });
    operations.addOperation([] {});
    operations.addOperation([] {});
    // The first runs (blocked on the gate), the others wait behind it on the serial queue.
    EXPECT_EQ(operations.operationCount(), 3u);
    gate.open();
    operations.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(started);
    EXPECT_EQ(operations.operationCount(), 0u);
}

TEST(QMOperationQueue, SuspendedQueueKeepsItsOperationsUntilResumed) {
    const QMOperationQueue operations("test.operations.suspend");
    operations.setSuspended(true);
    std::atomic<int> ran{0};
    for (int i = 0; i < 5; ++i) {
        operations.addOperation([&] { ++ran; });
    }
    EXPECT_EQ(operations.operationCount(), 5u);
    // Operations added to a running queue meanwhile are unaffected by the earlier suspension.
    const QMOperationQueue other("test.operations.other");
    std::atomic<bool> otherRan{false};
    other.addOperation([&] { otherRan = true; });
    other.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(otherRan);
    EXPECT_EQ(ran.load(), 0);

    operations.setSuspended(false);
    operations.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 5);
    EXPECT_EQ(operations.operationCount(), 0u);
}

TEST(QMOperationQueue, WaitingCoversOperationsAddedByRunningOperations) {
    const QMOperationQueue operations("test.operations.nested");
    std::atomic<int> ran{0};
    operations.addOperation([&] {
        ++ran;
        for (int i = 0; i < 10; ++i) {
            operations.addOperation([&] { ++ran; });
        }
    });
    operations.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 11);
}

TEST(QMOperationQueue, WaitingOnAnEmptyQueueReturnsAtOnce) {
    const QMOperationQueue operations("test.operations.empty");
    operations.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(operations.operationCount(), 0u);
    EXPECT_EQ(operations.name(), "test.operations.empty");
    EXPECT_FALSE(operations.isMain());
}

TEST(QMOperationQueue, MainOperationQueueRunsOnTheMainQueue) {
    ASSERT_TRUE(QMDispatchIsMainThread());
    const auto mainOperations = QMOperationQueue::main();
    EXPECT_TRUE(mainOperations.isMain());
    ASSERT_TRUE(mainOperations.underlyingQueue().has_value());
    EXPECT_TRUE(mainOperations.underlyingQueue()->isMain());
    // The main operation queue keeps the main queue underneath.
    mainOperations.setUnderlyingQueue(std::nullopt);
    EXPECT_TRUE(mainOperations.underlyingQueue().has_value());

    std::atomic<bool> onMain{false};
    mainOperations.addOperation(
        [&] { onMain = QMDispatchIsMainThread() && QMDispatchQueue::main().isCurrent(); });
    EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return mainOperations.operationCount() == 0; }, 10s));
    EXPECT_TRUE(onMain);
}

#include <QMDispatch/QMMainQueue.h>
#include <QMFoundation/QMNotificationObserverLease.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr auto kHangGuard = 10s;

struct QMNotificationObserverLeaseTest : ::testing::Test {
    std::shared_ptr<QMNotificationCenter> center = std::make_shared<QMNotificationCenter>();
    std::atomic<int> deliveries{0};

    QMNotificationObserverToken observe(const char* name) {
        return center->addObserver(name, nullptr, std::nullopt,
                                   [this](const QMNotification&) { ++deliveries; });
    }
};

} // namespace

TEST_F(QMNotificationObserverLeaseTest, TeardownOnAnEmptyLeaseDoesNothingAndLaterInsertsAreRemovedAtOnce) {
    QMNotificationObserverLease lease;
    lease.teardown();
    EXPECT_TRUE(lease.isEmpty());

    lease.insert(center, observe("A"));
    // The test runs on the main thread, so removal is synchronous.
    EXPECT_EQ(center->observerCount(), 0u);
    EXPECT_TRUE(lease.isEmpty());
    center->post("A");
    EXPECT_EQ(deliveries.load(), 0);
}

TEST_F(QMNotificationObserverLeaseTest, RemoveAllRemovesEveryRegistrationTogetherAndKeepsTheLeaseUsable) {
    QMNotificationObserverLease lease;
    auto other = std::make_shared<QMNotificationCenter>();
    lease.insert(center, observe("A"));
    lease.insert(center, observe("B"));
    lease.insert(other, other->addObserver("A", nullptr, std::nullopt,
                                           [this](const QMNotification&) { ++deliveries; }));
    EXPECT_FALSE(lease.isEmpty());

    lease.removeAll();
    EXPECT_TRUE(lease.isEmpty());
    EXPECT_EQ(center->observerCount(), 0u);
    EXPECT_EQ(other->observerCount(), 0u);
    center->post("A");
    center->post("B");
    other->post("A");
    EXPECT_EQ(deliveries.load(), 0);

    // Still live: a new registration stays until the next removeAll.
    lease.insert(center, observe("A"));
    EXPECT_FALSE(lease.isEmpty());
    center->post("A");
    EXPECT_EQ(deliveries.load(), 1);
    lease.removeAll();
    center->post("A");
    EXPECT_EQ(deliveries.load(), 1);
    EXPECT_TRUE(lease.isEmpty());
}

TEST_F(QMNotificationObserverLeaseTest, TeardownRemovesEveryRegistrationAndEveryLaterOne) {
    QMNotificationObserverLease lease;
    lease.insert(center, observe("A"));
    lease.teardown();
    EXPECT_TRUE(lease.isEmpty());
    EXPECT_EQ(center->observerCount(), 0u);
    lease.insert(center, observe("A"));
    lease.insert(center, observe("B"));
    EXPECT_EQ(center->observerCount(), 0u);
    center->post("A");
    center->post("B");
    EXPECT_EQ(deliveries.load(), 0);
}

TEST_F(QMNotificationObserverLeaseTest, DestroyingALeaseRemovesItsRegistrations) {
    {
        QMNotificationObserverLease lease;
        lease.insert(center, observe("A"));
        lease.insert(center, observe("A"));
        center->post("A");
        EXPECT_EQ(deliveries.load(), 2);
    }
    EXPECT_EQ(center->observerCount(), 0u);
    center->post("A");
    EXPECT_EQ(deliveries.load(), 2);
}

TEST_F(QMNotificationObserverLeaseTest, RemovalOffTheMainThreadHappensInALaterTurnOfTheMainQueue) {
    QMNotificationObserverLease lease;
    lease.insert(center, observe("A"));
    lease.insert(center, observe("B"));

    std::thread worker([&] { lease.removeAll(); });
    worker.join();
    // The list is emptied at once, but the observers are removed only on the main thread.
    EXPECT_TRUE(lease.isEmpty());
    EXPECT_EQ(center->observerCount(), 2u);

    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return center->observerCount() == 0; }, kHangGuard));
    center->post("A");
    center->post("B");
    EXPECT_EQ(deliveries.load(), 0);
}

TEST_F(QMNotificationObserverLeaseTest, InsertAfterTeardownOffTheMainThreadIsRemovedOnTheMainQueue) {
    auto lease = std::make_shared<QMNotificationObserverLease>();
    lease->teardown();
    std::thread worker([&] { lease->insert(center, observe("A")); });
    worker.join();
    EXPECT_TRUE(lease->isEmpty());
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return center->observerCount() == 0; }, kHangGuard));
}

TEST_F(QMNotificationObserverLeaseTest, DestructionOffTheMainThreadStillRemovesTheRegistrations) {
    auto lease = std::make_unique<QMNotificationObserverLease>();
    lease->insert(center, observe("A"));
    std::thread worker([&] { lease.reset(); });
    worker.join();
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return center->observerCount() == 0; }, kHangGuard));
    center->post("A");
    EXPECT_EQ(deliveries.load(), 0);
}

TEST_F(QMNotificationObserverLeaseTest, QueuedDeliveriesPendingAtRemovalAreDropped) {
    QMNotificationObserverLease lease;
    lease.insert(center, center->addObserver("A", nullptr, QMDispatchQueue::main(),
                                             [this](const QMNotification&) { ++deliveries; }));
    std::thread poster([&] { center->post("A"); });
    poster.join();
    // The delivery waits on the main queue; removal on the main thread comes first.
    lease.removeAll();
    QMDispatchDrainMainQueue();
    EXPECT_EQ(deliveries.load(), 0);
}

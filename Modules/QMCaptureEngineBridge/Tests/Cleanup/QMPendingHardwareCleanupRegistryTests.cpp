// The pending hardware cleanup registry: what it keeps, when it is empty, and its bounded retries,
// timed on a virtual clock.

#include "Cleanup/CleanupTestOwners.h"

#include <QMCaptureEngineBridge/Cleanup/QMHardwareCleanupRegistration.h>
#include <QMCaptureEngineBridge/Cleanup/QMPendingHardwareCleanupRegistry.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMFoundation/QMEngineNotificationNames.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <chrono>
#include <deque>
#include <gtest/gtest.h>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// Delayed retries wait here until the test moves the clock past them.
class VirtualRetryClock {
public:
    QMPendingHardwareCleanupRegistry::DelayedRetryScheduler scheduler() {
        return [this](std::chrono::milliseconds delay, std::function<void()> work) {
            std::lock_guard lock(mutex_);
            pending_.push_back({delay, std::move(work)});
        };
    }
    // Fires the earliest waiting retry; false when none waits.
    bool fireNext(std::chrono::milliseconds* delay = nullptr) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                return false;
            }
            if (delay) {
                *delay = pending_.front().delay;
            }
            work = std::move(pending_.front().work);
            pending_.pop_front();
        }
        work();
        return true;
    }
    std::size_t waiting() const {
        std::lock_guard lock(mutex_);
        return pending_.size();
    }

private:
    struct Entry {
        std::chrono::milliseconds delay;
        std::function<void()> work;
    };
    mutable std::mutex mutex_;
    std::deque<Entry> pending_;
};

class QMPendingHardwareCleanupRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        center = std::make_shared<QMNotificationCenter>();
        registry = QMPendingHardwareCleanupRegistry::make({center, clock.scheduler()});
        center->addObserver(std::string(QMBridgeNotification::hardwareCleanupDidFinish), nullptr,
                            QMDispatchQueue::main(), [this](const QMNotification&) { ++finishedPosts; });
    }
    // Returns once the retry queue has run what was posted, and what that posted in turn.
    void fence() {
        for (int i = 0; i < 4; ++i) {
            registry->retryQueue().sync([] {});
        }
    }
    // Waits for a delayed retry to be armed by the pass that failed.
    bool waitForArmedRetry() {
        for (int i = 0; i < 200 && clock.waiting() == 0; ++i) {
            fence();
        }
        return clock.waiting() > 0;
    }

    VirtualRetryClock clock;
    std::shared_ptr<QMNotificationCenter> center;
    std::shared_ptr<QMPendingHardwareCleanupRegistry> registry;
    int finishedPosts = 0;
};

} // namespace

TEST_F(QMPendingHardwareCleanupRegistryTest, AnOwnerStoredTwiceIsKeptOnceUntilItsCleanupSucceeds) {
    auto owner = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails);
    registry->storeRetiredCaptureOwner(owner);
    registry->storeRetiredCaptureOwner(owner);
    fence();
    EXPECT_EQ(registry->retainedOwnerCount(), 1u);
    EXPECT_FALSE(registry->isEmpty());

    owner->setCleanup(FakeCaptureOwner::Cleanup::succeeds);
    ASSERT_TRUE(waitForArmedRetry());
    clock.fireNext();
    fence();
    EXPECT_EQ(registry->retainedOwnerCount(), 0u);
    EXPECT_TRUE(registry->isEmpty());
    EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return finishedPosts == 1; }, 5s))
        << "an emptied registry says so on the main queue";
}

TEST_F(QMPendingHardwareCleanupRegistryTest, AnOpenReservationKeepsItNotCleanUnlessItIsTheCallersOwn) {
    QMHardwareCleanupRegistrationScope reservation(registry);
    EXPECT_FALSE(registry->isEmpty());
    std::lock_guard admission(registry->admissionMutex());
    EXPECT_FALSE(registry->retryWithAdmissionHeld(0));
    EXPECT_TRUE(registry->retryWithAdmissionHeld(1));
}

TEST_F(QMPendingHardwareCleanupRegistryTest, AReceiptReleasesItsReservationExactlyOnce) {
    auto receipt = QMHardwareCleanupRegistrationReceipt::make(registry);
    EXPECT_EQ(registry->openReservations(), 1u);
    const auto seen = registry->progressSequence();
    EXPECT_TRUE(receipt->finishOnce());
    EXPECT_FALSE(receipt->finishOnce());
    EXPECT_GT(registry->waitForProgress(seen, 1s), seen);
    receipt.reset();
    EXPECT_EQ(registry->openReservations(), 0u);

    auto dropped = QMHardwareCleanupRegistrationReceipt::make(registry);
    dropped.reset();
    EXPECT_EQ(registry->openReservations(), 0u) << "an unfinished receipt finishes when let go";
}

TEST_F(QMPendingHardwareCleanupRegistryTest,
       FailingCleanupIsRetriedFiveTimesWithDoublingDelaysThenLoggedOnce) {
    auto owner = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails);
    testing::internal::CaptureStderr();
    registry->storeRetiredCaptureOwner(owner);
    std::vector<std::chrono::milliseconds> delays;
    while (waitForArmedRetry()) {
        std::chrono::milliseconds delay{};
        clock.fireNext(&delay);
        delays.push_back(delay);
    }
    fence();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(delays, (std::vector<std::chrono::milliseconds>{100ms, 200ms, 400ms, 800ms, 1600ms}));
    const std::string line = "[Bridge] hardware cleanup still pending after bounded retries";
    ASSERT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once";
    EXPECT_EQ(owner->attempts(), 6);
    EXPECT_EQ(registry->retainedOwnerCount(), 1u) << "fail closed: the owner is kept";

    // New work starts a new series.
    registry->storeRetiredCaptureOwner(std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails));
    ASSERT_TRUE(waitForArmedRetry());
    std::chrono::milliseconds first{};
    clock.fireNext(&first);
    EXPECT_EQ(first, 100ms);
}

TEST_F(QMPendingHardwareCleanupRegistryTest, ACleanupThatThrowsKeepsTheOwnerAndIsLogged) {
    auto owner = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::throws);
    testing::internal::CaptureStderr();
    registry->storeRetiredCaptureOwner(owner);
    ASSERT_TRUE(waitForArmedRetry());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("capture cleanup retry exception: driver refused"), std::string::npos) << log;
    EXPECT_EQ(registry->retainedOwnerCount(), 1u);
}

TEST_F(QMPendingHardwareCleanupRegistryTest, ARetiredInstanceHandsItsOwnerOverAndALiveOneKeepsIt) {
    auto owner = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails);
    int device = 0;
    auto live = std::make_shared<QMBridgeDeviceInstanceStorage>(
        QMBridgeDeviceInstanceIdentity{3, 1, 1, QMVideoBackend::uvc, "uvc-3", &device});
    live->publishCaptureOwner(owner);
    registry->scheduleRetiredDeviceInstanceOwners(live);
    fence();
    EXPECT_EQ(live->loadCaptureOwner(), owner) << "not retired: the instance keeps its owner";
    EXPECT_EQ(registry->retainedOwnerCount(), 0u);
    EXPECT_EQ(owner->cancellations(), 1) << "its capture start-up is cancelled all the same";

    live->markRetired();
    registry->scheduleRetiredDeviceInstanceOwners(live);
    fence();
    EXPECT_FALSE(live->loadCaptureOwner());
    EXPECT_EQ(registry->retainedOwnerCount(), 1u);
    EXPECT_FALSE(registry->isEmpty());
}

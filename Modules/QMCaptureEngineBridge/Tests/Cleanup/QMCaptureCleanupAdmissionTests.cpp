// A hardware start waits for a clean registry: refused while an owner is kept, admitted with the
// admission lock held once its cleanup is proved; and the per-thread budget of such waits.

#include "Cleanup/CleanupTestOwners.h"

#include <QMCaptureEngineBridge/Cleanup/QMCaptureCleanupAdmission.h>
#include <QMCaptureEngineBridge/Cleanup/QMHardwareCleanupRegistration.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

class QMCaptureCleanupAdmissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = QMPendingHardwareCleanupRegistry::make({std::make_shared<QMNotificationCenter>(), {}});
    }
    void keep(const std::shared_ptr<FakeCaptureOwner>& owner) {
        registry->storeRetiredCaptureOwner(owner);
        registry->retryQueue().sync([] {});
        registry->retryQueue().sync([] {});
    }
    // Runs a wait off the main thread, as capture starts do.
    template <typename Wait> auto offMain(Wait wait) { return std::async(std::launch::async, wait).get(); }

    std::shared_ptr<QMPendingHardwareCleanupRegistry> registry;
};

} // namespace

TEST_F(QMCaptureCleanupAdmissionTest, AStartIsRefusedWhileCleanupIsPendingAndAdmittedOnceItIsProved) {
    auto owner = std::make_shared<FakeCaptureOwner>(FakeCaptureOwner::Cleanup::fails);
    keep(owner);
    const bool refused = offMain([&] {
        std::unique_lock<std::mutex> lock;
        bool timedOutPending = false;
        const bool admitted = QMWaitForCaptureCleanupAdmission(
            *registry, lock, nullptr, [] { return true; }, &timedOutPending,
            std::chrono::steady_clock::now() + 100ms);
        return !admitted && timedOutPending && !lock.owns_lock();
    });
    EXPECT_TRUE(refused);

    owner->setCleanup(FakeCaptureOwner::Cleanup::succeeds);
    const bool admittedWithLock = offMain([&] {
        std::unique_lock<std::mutex> lock;
        std::recursive_mutex deviceMutex;
        std::unique_lock<std::recursive_mutex> second(deviceMutex, std::defer_lock);
        bool timedOutPending = true;
        const bool admitted = QMWaitForCaptureCleanupAdmission(
            *registry, lock, &second, [] { return true; }, &timedOutPending,
            std::chrono::steady_clock::now() + 10s);
        return admitted && lock.owns_lock() && second.owns_lock() && !timedOutPending;
    });
    EXPECT_TRUE(admittedWithLock) << "the wait's own pass proves the cleanup";
    EXPECT_TRUE(registry->isEmpty());
}

TEST_F(QMCaptureCleanupAdmissionTest,
       AStartNoLongerWantedOrTimingOutOnACleanRegistryReportsNoPendingCleanup) {
    const bool unwanted = offMain([&] {
        std::unique_lock<std::mutex> lock;
        bool timedOutPending = true;
        const bool admitted = QMWaitForCaptureCleanupAdmission(
            *registry, lock, nullptr, [] { return false; }, &timedOutPending,
            std::chrono::steady_clock::now() + 10s);
        return !admitted && !timedOutPending;
    });
    EXPECT_TRUE(unwanted);
    const bool lateButClean = offMain([&] {
        std::unique_lock<std::mutex> lock;
        bool timedOutPending = true;
        const bool admitted = QMWaitForCaptureCleanupAdmission(
            *registry, lock, nullptr, [] { return true; }, &timedOutPending,
            std::chrono::steady_clock::now());
        return !admitted && !timedOutPending;
    });
    EXPECT_TRUE(lateButClean);
}

TEST_F(QMCaptureCleanupAdmissionTest, TheCleanCheckOnTheMainThreadOnlyLooks) {
    QMHardwareCleanupRegistrationScope reservation(registry);
    std::lock_guard admission(registry->admissionMutex());
    EXPECT_FALSE(QMHardwareStartAdmissionCleanWithLockHeld(*registry));
}

TEST(QMAJACaptureCleanupWaitBudgetTest, NestedBudgetsShareTheOutermostWindowAndRestoreIt) {
    EXPECT_EQ(QMAJACaptureCleanupWaitBudget::deadline(), std::chrono::steady_clock::time_point::max());
    EXPECT_FALSE(QMAJACaptureCleanupWaitBudget::publishTimeout());
    {
        QMAJACaptureCleanupWaitBudget outer;
        const auto outerDeadline = QMAJACaptureCleanupWaitBudget::deadline();
        EXPECT_LE(outerDeadline, std::chrono::steady_clock::now() + 5s);
        int published = 0;
        QMAJACaptureCleanupWaitBudget::setTimeoutPublication([&] { ++published; });
        {
            QMAJACaptureCleanupWaitBudget inner;
            EXPECT_EQ(QMAJACaptureCleanupWaitBudget::deadline(), outerDeadline) << "never extended";
            QMAJACaptureCleanupWaitBudget::setTimeoutPublication({});
            EXPECT_FALSE(QMAJACaptureCleanupWaitBudget::publishTimeout());
        }
        EXPECT_EQ(QMAJACaptureCleanupWaitBudget::deadline(), outerDeadline);
        EXPECT_TRUE(QMAJACaptureCleanupWaitBudget::publishTimeout()) << "the outer publication is back";
        EXPECT_EQ(published, 1);
        std::thread([] {
            EXPECT_EQ(QMAJACaptureCleanupWaitBudget::deadline(), std::chrono::steady_clock::time_point::max())
                << "other threads keep their own window";
        }).join();
    }
    EXPECT_EQ(QMAJACaptureCleanupWaitBudget::deadline(), std::chrono::steady_clock::time_point::max());
}

#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundation/LatestMainValueDelivery.h>
#include <QMThreadKit/QMThreadAffinity.h>
#include <QMThreadKit/QMThreadAffinityDiagnostics.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kHangGuard = 10s;

using IntDelivery = LatestMainValueDelivery<int>;

// Values the receiver saw, and whether each arrived on its delivery context. Safe to read from the
// test thread once the delivery context has been flushed.
struct Received {
    std::mutex mutex;
    std::vector<int> values;
    bool allOnContext = true;

    std::vector<int> snapshot() {
        std::lock_guard lock(mutex);
        return values;
    }
};

std::function<bool(const int&, const int&)> equality() {
    return [](const int& a, const int& b) { return a == b; };
}

// Publishes from a thread of its own and waits for it, so the main queue has not run in between.
void publishFromBackground(const std::shared_ptr<IntDelivery>& delivery, std::vector<int> values) {
    std::thread([&] {
        for (int value : values) {
            delivery->publish(value);
        }
    }).join();
}

enum class Form { mainDispatch, mainRunLoop, serialQueue };

std::string formName(const testing::TestParamInfo<Form>& info) {
    switch (info.param) {
    case Form::mainDispatch:
        return "MainDispatch";
    case Form::mainRunLoop:
        return "MainRunLoop";
    case Form::serialQueue:
        return "SerialQueue";
    }
    return "Unknown";
}

// Builds a delivery of one form and runs its delivery context in step with the test: the main forms
// by draining the main queue, the queue form by holding its queue shut until flush().
class DeliveryHarness {
public:
    DeliveryHarness(Form form, IntDelivery::Equivalence areEquivalent) : form_(form) {
        auto receive = [received = received_, form, queue = queue_](int value) {
            const bool onContext = form == Form::serialQueue ? queue.isCurrent() : QMDispatchIsMainThread();
            std::lock_guard lock(received->mutex);
            received->values.push_back(value);
            received->allOnContext = received->allOnContext && onContext;
        };
        switch (form) {
        case Form::mainDispatch:
            delivery_ = IntDelivery::makeOnMain(std::move(areEquivalent), receive);
            break;
        case Form::mainRunLoop:
            delivery_ = IntDelivery::makeOnMain(IntDelivery::MainScheduling::runLoop,
                                                std::move(areEquivalent), receive);
            break;
        case Form::serialQueue:
            delivery_ = IntDelivery::makeOnQueue(queue_, std::move(areEquivalent), receive);
            break;
        }
        hold();
    }

    ~DeliveryHarness() { release(); }

    const std::shared_ptr<IntDelivery>& delivery() const { return delivery_; }
    Received& received() { return *received_; }

    // Runs every delivery scheduled so far, then holds the context shut again.
    void flush() {
        if (form_ == Form::serialQueue) {
            release();
            queue_.sync([] {});
            hold();
        } else {
            QMDispatchDrainMainQueue();
        }
    }

private:
    void hold() {
        if (form_ != Form::serialQueue) {
            return;
        }
        gate_ = std::make_shared<std::latch>(1);
        queue_.async([gate = gate_] { gate->wait(); });
    }

    void release() {
        if (gate_) {
            gate_->count_down();
            gate_.reset();
        }
    }

    Form form_;
    // Tagged, so that a delivery checked against the wrong context would be counted.
    QMDispatchQueue queue_ = QMThreadAffinityTagged(
        QMDispatchQueue::makeSerial("test.latest-delivery", {false, QMQoSClass::utility, 0}));
    std::shared_ptr<Received> received_ = std::make_shared<Received>();
    std::shared_ptr<IntDelivery> delivery_;
    std::shared_ptr<std::latch> gate_;
};

class LatestMainValueDeliveryForms : public testing::TestWithParam<Form> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(AllForms, LatestMainValueDeliveryForms,
                         testing::Values(Form::mainDispatch, Form::mainRunLoop, Form::serialQueue), formName);

TEST_P(LatestMainValueDeliveryForms, BurstBeforeTheContextRunsDeliversOnlyTheNewest) {
    DeliveryHarness harness(GetParam(), nullptr);
    publishFromBackground(harness.delivery(), {1, 2, 3});
    harness.flush();
    EXPECT_EQ(harness.received().snapshot(), std::vector<int>{3});
    EXPECT_TRUE(harness.received().allOnContext);

    // The delivery went back to idle: the next burst gets a delivery of its own.
    publishFromBackground(harness.delivery(), {4, 5});
    harness.flush();
    harness.flush();
    EXPECT_EQ(harness.received().snapshot(), (std::vector<int>{3, 5}));
    EXPECT_TRUE(QMThreadAffinityDiagnostics::snapshot().entries.empty());
}

TEST_P(LatestMainValueDeliveryForms, EquivalenceDropsOnlyARepeatOfTheDeliveredValueWhileIdle) {
    DeliveryHarness harness(GetParam(), equality());
    harness.delivery()->publish(5);
    harness.flush();
    ASSERT_EQ(harness.received().snapshot(), std::vector<int>{5});

    harness.delivery()->publish(5);
    harness.flush();
    EXPECT_EQ(harness.received().snapshot(), std::vector<int>{5});

    // The second publish finds a delivery pending and replaces 6 untested.
    harness.delivery()->publish(6);
    harness.delivery()->publish(5);
    harness.flush();
    EXPECT_EQ(harness.received().snapshot(), (std::vector<int>{5, 5}));

    harness.delivery()->publish(7);
    harness.flush();
    EXPECT_EQ(harness.received().snapshot(), (std::vector<int>{5, 5, 7}));
    EXPECT_TRUE(harness.received().allOnContext);
}

TEST_P(LatestMainValueDeliveryForms, WithoutEquivalenceARepeatedValueIsDeliveredAgain) {
    DeliveryHarness harness(GetParam(), nullptr);
    harness.delivery()->publish(5);
    harness.flush();
    harness.delivery()->publish(5);
    harness.flush();
    EXPECT_EQ(harness.received().snapshot(), (std::vector<int>{5, 5}));
}

TEST_P(LatestMainValueDeliveryForms, InvalidateStopsAScheduledDeliveryAndEveryLaterPublish) {
    DeliveryHarness harness(GetParam(), nullptr);
    harness.delivery()->publish(1);
    harness.delivery()->invalidate();
    harness.flush();
    harness.delivery()->publish(2);
    harness.flush();
    harness.delivery()->invalidate();
    EXPECT_TRUE(harness.received().snapshot().empty());
}

TEST(LatestMainValueDelivery, ABurstSchedulesExactlyOneMainQueueBlock) {
    std::vector<int> received;
    auto delivery = IntDelivery::makeOnMain(nullptr, [&](int value) { received.push_back(value); });
    publishFromBackground(delivery, {1, 2, 3});
    EXPECT_EQ(QMDispatchDrainMainQueue(), 1u);
    EXPECT_EQ(received, std::vector<int>{3});
}

TEST(LatestMainValueDelivery, ARepeatOfTheDeliveredValueSchedulesNothing) {
    std::vector<int> received;
    auto delivery = IntDelivery::makeOnMain(equality(), [&](int value) { received.push_back(value); });
    delivery->publish(5);
    EXPECT_EQ(QMDispatchDrainMainQueue(), 1u);
    delivery->publish(5);
    EXPECT_EQ(QMDispatchDrainMainQueue(), 0u);
    EXPECT_EQ(received, std::vector<int>{5});
}

TEST(LatestMainValueDelivery, InvalidatedDeliveryStillRunsItsScheduledBlockButCallsNoOne) {
    int calls = 0;
    auto delivery = IntDelivery::makeOnMain(nullptr, [&](int) { ++calls; });
    delivery->publish(1);
    delivery->invalidate();
    EXPECT_EQ(QMDispatchDrainMainQueue(), 1u);
    delivery->publish(2);
    EXPECT_EQ(QMDispatchDrainMainQueue(), 0u);
    EXPECT_EQ(calls, 0);
}

TEST(LatestMainValueDelivery, RacingPublishersShareOneDeliveryOfAPublishedValue) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    std::vector<int> received;
    auto delivery = IntDelivery::makeOnMain(nullptr, [&](int value) { received.push_back(value); });
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 1; i <= kPerThread; ++i) {
                delivery->publish(t * kPerThread + i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(QMDispatchDrainMainQueue(), 1u);
    ASSERT_EQ(received.size(), 1u);
    // Each thread's last publish is the only candidate left standing at the end of its run.
    std::set<int> lastPublished;
    for (int t = 0; t < kThreads; ++t) {
        lastPublished.insert((t + 1) * kPerThread);
    }
    EXPECT_TRUE(lastPublished.contains(received.front())) << received.front();
}

TEST(LatestMainValueDelivery, ScheduledDeliveryOutlivesItsOwner) {
    std::vector<int> received;
    std::weak_ptr<IntDelivery> weak;
    {
        auto delivery = IntDelivery::makeOnMain(nullptr, [&](int value) { received.push_back(value); });
        weak = delivery;
        delivery->publish(42);
    }
    EXPECT_FALSE(weak.expired());
    QMDispatchDrainMainQueue();
    EXPECT_EQ(received, std::vector<int>{42});
    EXPECT_TRUE(weak.expired());
}

TEST(LatestMainValueDelivery, ReceiverMayPublishAgainWhileItRuns) {
    std::vector<int> received;
    std::shared_ptr<IntDelivery> delivery;
    delivery = IntDelivery::makeOnMain(nullptr, [&](int value) {
        received.push_back(value);
        if (value < 3) {
            delivery->publish(value + 1);
        }
    });
    delivery->publish(1);
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return received.size() == 3; }, kHangGuard));
    EXPECT_EQ(received, (std::vector<int>{1, 2, 3}));
    delivery->invalidate(); // breaks the cycle through the receiver
}

TEST(LatestMainValueDelivery, DeliveriesPassTheAffinityChecks) {
    std::vector<int> received;
    auto onMain = IntDelivery::makeOnMain(nullptr, [&](int value) { received.push_back(value); });
    auto onRunLoop = IntDelivery::makeOnMain(IntDelivery::MainScheduling::runLoop, nullptr,
                                             [&](int value) { received.push_back(value); });
    publishFromBackground(onMain, {1});
    publishFromBackground(onRunLoop, {2});
    QMDispatchDrainMainQueue();
    EXPECT_EQ(received, (std::vector<int>{1, 2}));
    EXPECT_TRUE(QMThreadAffinityDiagnostics::snapshot().entries.empty());
}

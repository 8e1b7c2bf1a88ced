#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMQoS.h>
#include <QMFoundationKit/QMNotificationCenter.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Hang guard for waits on real threads; never a speed requirement.
constexpr auto kHangGuard = 10s;

struct Recorder {
    std::mutex lock;
    std::vector<std::string> names;
    void add(std::string name) {
        std::lock_guard guard(lock);
        names.push_back(std::move(name));
    }
    std::vector<std::string> snapshot() {
        std::lock_guard guard(lock);
        return names;
    }
};

} // namespace

TEST(QMNotificationCenter, DefaultCenterIsOneSharedCentre) {
    const auto& first = QMNotificationCenter::defaultCenter();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), QMNotificationCenter::defaultCenter().get());
}

TEST(QMNotificationCenter, UnqueuedObserverRunsSynchronouslyOnThePostingThread) {
    QMNotificationCenter center;
    std::thread::id ranOn;
    QMNotification received;
    center.addObserver("A", nullptr, std::nullopt, [&](const QMNotification& n) {
        ranOn = std::this_thread::get_id();
        received = n;
    });
    std::thread poster([&] {
        center.post("A", nullptr, {{"session", std::int64_t{42}}, {"held", true}, {"uid", "dev-1"}});
        // Synchronous: the block has run before post returns.
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    });
    poster.join();
    EXPECT_EQ(received.name, "A");
    ASSERT_NE(received.userInfoValue("session"), nullptr);
    EXPECT_EQ(received.userInfoValue("session")->integerValue(), 42);
    EXPECT_EQ(received.userInfoValue("held")->boolValue(), true);
    EXPECT_EQ(*received.userInfoValue("uid")->stringValue(), "dev-1");
    EXPECT_EQ(received.userInfoValue("missing"), nullptr);
}

TEST(QMNotificationCenter, NameAndObjectFiltersChooseObservers) {
    QMNotificationCenter center;
    auto bridge = std::make_shared<int>(1);
    auto otherBridge = std::make_shared<int>(2);
    Recorder recorder;
    center.addObserver("A", nullptr, std::nullopt, [&](const QMNotification&) { recorder.add("nameA"); });
    center.addObserver("A", bridge, std::nullopt,
                       [&](const QMNotification&) { recorder.add("nameA+bridge"); });
    center.addObserver(std::nullopt, nullptr, std::nullopt,
                       [&](const QMNotification& n) { recorder.add("any:" + n.name); });

    center.post("A");
    center.post("A", otherBridge);
    center.post("A", bridge);
    center.post("B", bridge);

    const std::vector<std::string> expected = {"nameA", "any:A",        "nameA", "any:A",
                                               "nameA", "nameA+bridge", "any:A", "any:B"};
    EXPECT_EQ(recorder.snapshot(), expected);
}

TEST(QMNotificationCenter, ObjectFilterMatchesNothingOnceTheObjectIsGone) {
    QMNotificationCenter center;
    auto bridge = std::make_shared<int>(1);
    int calls = 0;
    center.addObserver("A", bridge, std::nullopt, [&](const QMNotification&) { ++calls; });
    center.post("A", bridge);
    EXPECT_EQ(calls, 1);
    bridge.reset();
    center.post("A");
    center.post("A", std::make_shared<int>(3));
    EXPECT_EQ(calls, 1);
}

TEST(QMNotificationCenter, QueuedObserverRunsOnItsQueueWithoutBlockingThePoster) {
    QMNotificationCenter center;
    const auto queue =
        QMDispatchQueue::makeSerial("test.notification.queue", {false, QMQoSClass::utility, 0});
    std::mutex lock;
    std::condition_variable changed;
    bool gateOpen = false;
    bool ran = false;
    bool ranOnQueue = false;
    center.addObserver("A", nullptr, queue, [&](const QMNotification&) {
        std::unique_lock guard(lock);
        changed.wait_for(guard, kHangGuard, [&] { return gateOpen; });
        ranOnQueue = queue.isCurrent();
        ran = true;
        changed.notify_all();
    });
    // The observer waits for the gate, which opens only after post returned: a poster that waited
    // for delivery would hang here until the guard expired, and the block would then see a closed gate.
    center.post("A");
    {
        std::unique_lock guard(lock);
        gateOpen = true;
        changed.notify_all();
        ASSERT_TRUE(changed.wait_for(guard, kHangGuard, [&] { return ran; }));
    }
    EXPECT_TRUE(ranOnQueue);
}

TEST(QMNotificationCenter, MainQueueObserverIsDeliveredWhenTheMainQueueDrains) {
    QMNotificationCenter center;
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    center.addObserver("A", nullptr, QMDispatchQueue::main(), [&](const QMNotification&) {
        onMain = QMDispatchIsMainThread();
        ++calls;
    });
    std::thread poster([&] { center.post("A"); });
    poster.join();
    EXPECT_EQ(calls.load(), 0);
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return calls.load() == 1; }, kHangGuard));
    EXPECT_TRUE(onMain.load());
}

TEST(QMNotificationCenter, PostOnTheObserversQueueRunsInline) {
    QMNotificationCenter center;
    int calls = 0;
    center.addObserver("A", nullptr, QMDispatchQueue::main(), [&](const QMNotification&) { ++calls; });
    // The test body runs on the main thread.
    center.post("A");
    EXPECT_EQ(calls, 1);

    const auto queue =
        QMDispatchQueue::makeSerial("test.notification.inline", {false, QMQoSClass::utility, 0});
    std::atomic<int> queuedCalls{0};
    center.addObserver("B", nullptr, queue, [&](const QMNotification&) { ++queuedCalls; });
    int seenInsideBlock = -1;
    queue.sync([&] {
        center.post("B");
        seenInsideBlock = queuedCalls.load();
    });
    EXPECT_EQ(seenInsideBlock, 1);
}

TEST(QMNotificationCenter, RemovedObserverIsNeverDeliveredAgain) {
    QMNotificationCenter center;
    int direct = 0;
    std::atomic<int> queued{0};
    const auto directToken =
        center.addObserver("A", nullptr, std::nullopt, [&](const QMNotification&) { ++direct; });
    const auto queuedToken =
        center.addObserver("A", nullptr, QMDispatchQueue::main(), [&](const QMNotification&) { ++queued; });
    EXPECT_EQ(center.observerCount(), 2u);

    // A delivery queued for the main queue but not yet run is dropped by the removal.
    std::thread poster([&] { center.post("A"); });
    poster.join();
    EXPECT_EQ(direct, 1);
    center.removeObserver(queuedToken);
    QMDispatchDrainMainQueue();
    EXPECT_EQ(queued.load(), 0);

    center.removeObserver(directToken);
    center.post("A");
    QMDispatchDrainMainQueue();
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(queued.load(), 0);
    EXPECT_EQ(center.observerCount(), 0u);

    // Removing again, or an empty token, changes nothing.
    center.removeObserver(directToken);
    center.removeObserver(QMNotificationObserverToken());
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(QMNotificationCenter, TokenOfAnotherCentreIsIgnored) {
    QMNotificationCenter first;
    QMNotificationCenter second;
    int calls = 0;
    const auto token = first.addObserver("A", nullptr, std::nullopt, [&](const QMNotification&) { ++calls; });
    second.removeObserver(token);
    first.post("A");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(first.observerCount(), 1u);
}

TEST(QMNotificationCenter, ObserversMayPostAddAndRemoveFromTheirBlocks) {
    QMNotificationCenter center;
    Recorder recorder;
    QMNotificationObserverToken selfToken;
    selfToken = center.addObserver("A", nullptr, std::nullopt, [&](const QMNotification&) {
        recorder.add("A");
        center.removeObserver(selfToken);
        center.addObserver("C", nullptr, std::nullopt, [&](const QMNotification&) { recorder.add("C"); });
        center.post("B");
    });
    center.addObserver("B", nullptr, std::nullopt, [&](const QMNotification&) { recorder.add("B"); });
    center.post("A");
    center.post("A");
    center.post("C");
    const std::vector<std::string> expected = {"A", "B", "C"};
    EXPECT_EQ(recorder.snapshot(), expected);
}

TEST(QMNotificationCenter, ConcurrentPostsAndRemovalsAreSafe) {
    QMNotificationCenter center;
    std::atomic<int> calls{0};
    std::vector<QMNotificationObserverToken> tokens;
    for (int i = 0; i < 16; ++i) {
        tokens.push_back(
            center.addObserver("A", nullptr, std::nullopt, [&](const QMNotification&) { ++calls; }));
    }
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int i = 0; i < 4; ++i) {
        posters.emplace_back([&] {
            while (!stop.load()) {
                center.post("A");
            }
        });
    }
    for (const auto& token : tokens) {
        center.removeObserver(token);
    }
    stop = true;
    for (auto& poster : posters) {
        poster.join();
    }
    const int afterRemoval = calls.load();
    center.post("A");
    EXPECT_EQ(calls.load(), afterRemoval);
    EXPECT_EQ(center.observerCount(), 0u);
}

#include <QMDispatch/QMDispatchGroup.h>
#include <QMDispatch/QMDispatchQueue.h>
#include <QMDispatch/QMMainQueue.h>
#include <QMDispatch/QMUptimeClock.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(QMDispatchQueue, SerialQueueRunsBlocksInOrderOneAtATime) {
    const auto queue = QMDispatchQueue::makeSerial("test.order", {false, QMQoSClass::userInitiated, -4});
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 500; ++i) {
        queue.async([&, i] {
            if (running.fetch_add(1) != 0) {
                overlapped = true;
            }
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.sync([] {});
    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(queue.qosClass(), QMQoSClass::userInitiated);
    EXPECT_EQ(queue.relativePriority(), -4);
    EXPECT_EQ(queue.label(), "test.order");
}

TEST(QMDispatchQueue, BlocksRunOnThreadsOfTheQueueClass) {
    const auto queue = QMDispatchQueue::makeSerial("test.qos", {false, QMQoSClass::utility, 0});
    QMDispatchQoS seen{};
    queue.sync([&] { seen = QMDispatchCurrentThreadQoS(); });
    EXPECT_EQ(seen.qosClass, QMQoSClass::utility);
}

TEST(QMDispatchQueue, SpecificValuesAreAnsweredThroughTargetQueues) {
    static const char key = 0;
    static const char otherKey = 0;
    const auto outer = QMDispatchQueue::makeSerial("test.outer", {false, QMQoSClass::userInitiated, 0});
    const auto inner = QMDispatchQueue::makeSerial("test.inner", {}, outer);
    outer.setSpecific(&key, outer.identity());
    EXPECT_EQ(outer.getSpecific(&key), outer.identity());
    EXPECT_EQ(inner.getSpecific(&key), nullptr);

    const void* seenOnInner = nullptr;
    const void* seenOther = &otherKey;
    bool innerIsOnOuter = false;
    inner.sync([&] {
        seenOnInner = QMDispatchQueue::currentSpecific(&key);
        seenOther = QMDispatchQueue::currentSpecific(&otherKey);
        innerIsOnOuter = outer.isCurrent();
    });
    EXPECT_EQ(seenOnInner, outer.identity());
    EXPECT_EQ(seenOther, nullptr);
    EXPECT_TRUE(innerIsOnOuter);
    EXPECT_EQ(QMDispatchQueue::currentSpecific(&key), nullptr);

    bool outerIsOnInner = true;
    outer.sync([&] { outerIsOnInner = inner.isCurrent(); });
    EXPECT_FALSE(outerIsOnInner);

    outer.setSpecific(&key, nullptr);
    EXPECT_EQ(outer.getSpecific(&key), nullptr);
}

TEST(QMDispatchQueue, NearestQueueOfTheTargetChainAnswersASpecificKey) {
    static const char sharedKey = 0;
    static const char rootOnlyKey = 0;
    static const char middleOnlyKey = 0;
    const auto root = QMDispatchQueue::makeSerial("test.chain.root", {});
    const auto middle = QMDispatchQueue::makeSerial("test.chain.middle", {}, root);
    const auto leaf = QMDispatchQueue::makeSerial("test.chain.leaf", {}, middle);
    const auto sibling = QMDispatchQueue::makeSerial("test.chain.sibling", {}, root);
    root.setSpecific(&sharedKey, root.identity());
    root.setSpecific(&rootOnlyKey, root.identity());
    middle.setSpecific(&sharedKey, middle.identity());
    middle.setSpecific(&middleOnlyKey, middle.identity());

    struct Row {
        const char* name;
        QMDispatchQueue queue;
        const void* shared;
        const void* rootOnly;
        const void* middleOnly;
    };
    const Row rows[] = {
        {"root", root, root.identity(), root.identity(), nullptr},
        {"middle", middle, middle.identity(), root.identity(), middle.identity()},
        {"leaf", leaf, middle.identity(), root.identity(), middle.identity()},
        {"sibling", sibling, root.identity(), root.identity(), nullptr},
        {"global", QMDispatchQueue::global(QMQoSClass::utility), nullptr, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        const void* shared = nullptr;
        const void* rootOnly = nullptr;
        const void* middleOnly = nullptr;
        row.queue.sync([&] {
            shared = QMDispatchQueue::currentSpecific(&sharedKey);
            rootOnly = QMDispatchQueue::currentSpecific(&rootOnlyKey);
            middleOnly = QMDispatchQueue::currentSpecific(&middleOnlyKey);
        });
        EXPECT_EQ(shared, row.shared) << row.name;
        EXPECT_EQ(rootOnly, row.rootOnly) << row.name;
        EXPECT_EQ(middleOnly, row.middleOnly) << row.name;
    }
    // getSpecific reads the queue's own values only.
    EXPECT_EQ(leaf.getSpecific(&sharedKey), nullptr);
    EXPECT_EQ(middle.getSpecific(&rootOnlyKey), nullptr);

    // Removing the nearer value uncovers the farther one.
    middle.setSpecific(&sharedKey, nullptr);
    const void* shared = nullptr;
    leaf.sync([&] { shared = QMDispatchQueue::currentSpecific(&sharedKey); });
    EXPECT_EQ(shared, root.identity());
}

TEST(QMDispatchQueue, TargetQueueSerialisesQueuesThatShareIt) {
    const auto target = QMDispatchQueue::makeSerial("test.target", {});
    const auto a = QMDispatchQueue::makeSerial("test.a", {}, target);
    const auto b = QMDispatchQueue::makeSerial("test.b", {}, target);
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    QMDispatchGroup group;
    for (int i = 0; i < 200; ++i) {
        group.async(i % 2 == 0 ? a : b, [&] {
            if (running.fetch_add(1) != 0) {
                overlapped = true;
            }
            std::this_thread::yield();
            running.fetch_sub(1);
        });
    }
    EXPECT_TRUE(group.wait(10s));
    EXPECT_FALSE(overlapped);
}

TEST(QMDispatchQueue, MainQueueRunsOnlyWhenTheMainThreadDrainsIt) {
    ASSERT_TRUE(QMDispatchIsMainThread());
    std::atomic<int> ran{0};
    bool onMain = false;
    std::thread([&] {
        QMDispatchQueue::main().async([&] {
            onMain = QMDispatchIsMainThread() && QMDispatchQueue::main().isCurrent();
            ++ran;
        });
        EXPECT_EQ(QMDispatchDrainMainQueue(), 0u) << "only the main thread drains";
    }).join();
    EXPECT_EQ(ran.load(), 0);
    EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return ran.load() == 1; }, 5s));
    EXPECT_TRUE(onMain);
}

TEST(QMDispatchQueue, AsyncAfterWaitsForTheDeadline) {
    const auto queue = QMDispatchQueue::makeSerial("test.after", {});
    const std::uint64_t start = QMUptimeNanoseconds();
    std::atomic<std::uint64_t> firedAt{0};
    queue.asyncAfter(start + 20'000'000, [&] { firedAt = QMUptimeNanoseconds(); });
    ASSERT_TRUE(QMDispatchRunMainQueueUntil([&] { return firedAt.load() != 0; }, 5s));
    EXPECT_GE(firedAt.load(), start + 20'000'000);
}

TEST(QMDispatchQueue, UptimeClockIsMonotonic) {
    std::uint64_t previous = QMUptimeNanoseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t now = QMUptimeNanoseconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(QMDispatchQueueDeathTest, SyncOntoItselfStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto queue = QMDispatchQueue::makeSerial("test.self", {});
    EXPECT_DEATH(queue.sync([&] { queue.sync([] {}); }), "would never return");
    EXPECT_DEATH(queue.sync([&] { QMDispatchAssertNotOnQueue(queue); }), "must not run on queue");
}

// Each of these would wait forever: the block could only run after the caller returns.
TEST(QMDispatchQueueDeathTest, SyncOntoAQueueThatWaitsForTheCallerStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto outer = QMDispatchQueue::makeSerial("test.deadlock.outer", {});
    const auto inner = QMDispatchQueue::makeSerial("test.deadlock.inner", {}, outer);
    const auto sibling = QMDispatchQueue::makeSerial("test.deadlock.sibling", {}, outer);
    const auto onMain = QMDispatchQueue::makeSerial("test.deadlock.on-main", {}, QMDispatchQueue::main());
    EXPECT_DEATH(inner.sync([&] { outer.sync([] {}); }),
                 "\"test.deadlock.outer\" from itself would never return");
    EXPECT_DEATH(outer.sync([&] { inner.sync([] {}); }),
                 "\"test.deadlock.inner\" from itself would never return");
    EXPECT_DEATH(inner.sync([&] { sibling.sync([] {}); }),
                 "\"test.deadlock.sibling\" from itself would never return");
    ASSERT_TRUE(QMDispatchIsMainThread());
    EXPECT_DEATH(QMDispatchQueue::main().sync([] {}), "\"main\" from itself would never return");
    EXPECT_DEATH(onMain.sync([] {}), "\"test.deadlock.on-main\" from itself would never return");
}

TEST(QMDispatchQueue, SyncOntoQueuesThatRunIndependentlyOfTheCallerReturns) {
    const auto outer = QMDispatchQueue::makeSerial("test.nested.outer", {});
    const auto inner = QMDispatchQueue::makeSerial("test.nested.inner", {}, outer);
    const auto unrelated = QMDispatchQueue::makeSerial("test.nested.unrelated", {});
    const auto global = QMDispatchQueue::global(QMQoSClass::defaultClass);
    const auto onGlobal = QMDispatchQueue::makeSerial("test.nested.on-global", {}, global);
    int depth = 0;
    inner.sync([&] {
        unrelated.sync([&] {
            global.sync([&] {
                // A concurrent queue in the chain never waits for the caller.
                global.sync([&] { onGlobal.sync([&] { ++depth; }); });
            });
        });
    });
    EXPECT_EQ(depth, 1);
    // The main queue may be entered synchronously from elsewhere while the main thread drains it.
    std::atomic<bool> ranOnMain{false};
    std::thread caller([&] { QMDispatchQueue::main().sync([&] { ranOnMain = QMDispatchIsMainThread(); }); });
    EXPECT_TRUE(QMDispatchRunMainQueueUntil([&] { return ranOnMain.load(); }, 20s));
    caller.join();
}

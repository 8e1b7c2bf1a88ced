#include <QMDeviceDeckLink/Runtime/QMDeckLinkCallbackRetirementGate.h>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <thread>

using Gate = QMDeckLinkCallbackRetirementGate;

TEST(QMDeckLinkCallbackRetirementGate, CountsThisThreadsInvocationsPerGate) {
    Gate first;
    Gate second;
    EXPECT_EQ(Gate::Invocation::currentDepth(first), 0u);
    {
        const Gate::Invocation outer(first);
        ASSERT_TRUE(outer.entered());
        const Gate::Invocation other(second);
        const Gate::Invocation inner(first);
        EXPECT_EQ(Gate::Invocation::currentDepth(first), 2u);
        EXPECT_EQ(Gate::Invocation::currentDepth(second), 1u);
        std::thread([&] { EXPECT_EQ(Gate::Invocation::currentDepth(first), 0u) << "per thread"; }).join();
    }
    EXPECT_EQ(Gate::Invocation::currentDepth(first), 0u);
    EXPECT_EQ(Gate::Invocation::currentDepth(second), 0u);
}

TEST(QMDeckLinkCallbackRetirementGate, RetiredGateLetsNoInvocationIn) {
    Gate gate;
    gate.retire();
    const Gate::Invocation invocation(gate);
    EXPECT_FALSE(invocation.entered());
    EXPECT_EQ(Gate::Invocation::currentDepth(gate), 0u);
    gate.retireAndDrain(); // nothing inside: returns at once
}

TEST(QMDeckLinkCallbackRetirementGate, DrainingFromInsideOwnCallbackDoesNotWaitForItself) {
    Gate gate;
    const Gate::Invocation outer(gate);
    {
        const Gate::Invocation nested(gate);
        EXPECT_TRUE(gate.tryDrain()) << "only this thread's invocations are inside";
        gate.retireAndDrain();
    }
    const Gate::Invocation late(gate);
    EXPECT_FALSE(late.entered());
}

TEST(QMDeckLinkCallbackRetirementGate, DrainWaitsForInvocationsOfOtherThreads) {
    Gate gate;
    std::latch inside(2);
    std::latch release(1);
    std::atomic<int> finished{0};
    std::vector<std::thread> callbacks;
    for (int i = 0; i < 2; ++i) {
        callbacks.emplace_back([&] {
            const Gate::Invocation invocation(gate);
            ASSERT_TRUE(invocation.entered());
            inside.count_down();
            release.wait();
            finished.fetch_add(1);
        });
    }
    inside.wait();
    EXPECT_FALSE(gate.tryDrain()) << "two callbacks of other threads are inside";

    std::atomic<int> finishedWhenDrained{-1};
    std::thread drainer([&] {
        gate.retireAndDrain();
        finishedWhenDrained = finished.load();
    });
    release.count_down();
    drainer.join();
    for (auto& callback : callbacks) {
        callback.join();
    }
    EXPECT_EQ(finishedWhenDrained.load(), 2) << "drain returned only after both callbacks left";
    EXPECT_TRUE(gate.tryDrain());
}

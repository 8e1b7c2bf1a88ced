#include <QMColorProcessing/Preview/PreviewLUTLoadCoalescer.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Coalescer = PreviewLUTLoadCoalescer<std::string, std::shared_ptr<int>>;

// Hang guard for waits on other threads; never a measure of speed.
constexpr auto hangGuard = std::chrono::seconds(30);

bool spinUntil(const std::atomic<int>& counter, int target) {
    const auto deadline = std::chrono::steady_clock::now() + hangGuard;
    while (counter.load() < target) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

TEST(PreviewLUTLoadCoalescer, WaitersReceiveTheLoadersValue) {
    Coalescer coalescer;
    const auto loader = coalescer.begin("a");
    ASSERT_TRUE(loader.shouldLoad);
    EXPECT_EQ(coalescer.flightCount(), 1u);

    constexpr int waiterCount = 6;
    std::atomic<int> reserved{0};
    std::vector<std::shared_ptr<int>> results(waiterCount);
    std::vector<std::thread> waiters;
    for (int i = 0; i < waiterCount; ++i) {
        waiters.emplace_back([&, i] {
            const auto reservation = coalescer.begin("a");
            EXPECT_FALSE(reservation.shouldLoad);
            EXPECT_EQ(reservation.flight, loader.flight);
            ++reserved;
            results[static_cast<std::size_t>(i)] = coalescer.wait(reservation);
        });
    }
    ASSERT_TRUE(spinUntil(reserved, waiterCount));
    const auto value = std::make_shared<int>(42);
    EXPECT_TRUE(coalescer.complete(loader, value));
    for (auto& waiter : waiters) {
        waiter.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, value);
    }
    EXPECT_EQ(coalescer.flightCount(), 0u);
    // A completed flight is never reused: the next request loads again.
    EXPECT_TRUE(coalescer.begin("a").shouldLoad);
}

TEST(PreviewLUTLoadCoalescer, LoadRunsTheCreatorOncePerOverlap) {
    Coalescer coalescer;
    constexpr int threadCount = 8;
    std::atomic<int> created{0};
    std::atomic<int> started{0};
    std::vector<std::shared_ptr<int>> results(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            ++started;
            results[static_cast<std::size_t>(i)] = coalescer.load("k", [&] {
                ++created;
                spinUntil(started, threadCount);
                return std::make_shared<int>(created.load());
            });
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Every caller got a value from some load, and callers that met a running load share its value.
    int distinct = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i]);
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) {
            seen = seen || results[j] == results[i];
        }
        distinct += seen ? 0 : 1;
    }
    EXPECT_EQ(distinct, created.load());
    EXPECT_GE(created.load(), 1);
    EXPECT_EQ(coalescer.flightCount(), 0u);
}

TEST(PreviewLUTLoadCoalescer, AnAbsentResultIsHandedOutAndNotKept) {
    Coalescer coalescer;
    int calls = 0;
    EXPECT_EQ(coalescer.load("x",
                             [&] {
                                 ++calls;
                                 return std::shared_ptr<int>();
                             }),
              nullptr);
    const auto second = coalescer.load("x", [&] {
        ++calls;
        return std::make_shared<int>(1);
    });
    ASSERT_TRUE(second);
    EXPECT_EQ(calls, 2);
}

TEST(PreviewLUTLoadCoalescer, OnlyTheOwnerCompletesItsFlight) {
    Coalescer coalescer;
    const auto owner = coalescer.begin("k");
    const auto waiter = coalescer.begin("k");
    EXPECT_FALSE(coalescer.complete(waiter, std::make_shared<int>(1)));
    EXPECT_EQ(coalescer.flightCount(), 1u);
    const auto other = coalescer.begin("other");
    EXPECT_TRUE(coalescer.complete(other, nullptr));
    EXPECT_EQ(coalescer.flightCount(), 1u);
    const auto value = std::make_shared<int>(2);
    EXPECT_TRUE(coalescer.complete(owner, value));
    EXPECT_FALSE(coalescer.complete(owner, value)) << "exactly once";
    EXPECT_EQ(coalescer.wait(waiter), value);
}

TEST(PreviewLUTLoadCoalescer, KeysLoadIndependently) {
    Coalescer coalescer;
    const auto a = coalescer.begin("a");
    const auto b = coalescer.begin("b");
    EXPECT_TRUE(a.shouldLoad);
    EXPECT_TRUE(b.shouldLoad);
    EXPECT_NE(a.flight, b.flight);
    coalescer.complete(b, std::make_shared<int>(2));
    coalescer.complete(a, std::make_shared<int>(1));
    EXPECT_EQ(*coalescer.wait(a), 1);
    EXPECT_EQ(*coalescer.wait(b), 2);
}

TEST(PreviewLUTLoadCoalescer, AThrowingCreatorReleasesItsWaiters) {
    Coalescer coalescer;
    std::atomic<int> waiting{0};
    std::optional<std::shared_ptr<int>> waited;
    std::thread waiter;
    EXPECT_THROW(coalescer.load("k",
                                [&]() -> std::shared_ptr<int> {
                                    waiter = std::thread([&] {
                                        const auto reservation = coalescer.begin("k");
                                        ++waiting;
                                        waited = coalescer.wait(reservation);
                                    });
                                    spinUntil(waiting, 1);
                                    throw std::runtime_error("interrupted");
                                }),
                 std::runtime_error);
    waiter.join();
    ASSERT_TRUE(waited);
    EXPECT_EQ(*waited, nullptr);
    EXPECT_EQ(coalescer.flightCount(), 0u);
}

} // namespace

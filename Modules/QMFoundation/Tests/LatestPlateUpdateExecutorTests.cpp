#include "LatestPlateUpdateExecutorTestSupport.h"

#include <atomic>
#include <gtest/gtest.h>
#include <random>

namespace {

using Executor = LatestPlateUpdateExecutor;
using Key = Executor::Key;
using Channel = Executor::Channel;

const Key kProgramOut1(Channel::programOut, 1);

} // namespace

TEST(LatestPlateUpdateExecutor, QueueIsNamedAndBoundedAsAsked) {
    EXPECT_EQ(Executor::maximumConcurrentUpdates, 2);
    EXPECT_EQ(Executor::maximumTrackedKeys, 64u);
    const std::string suffix = ".composite-plate-publication";
    const struct {
        int asked;
        int limit;
    } cases[] = {{2, 2}, {3, 3}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto& c : cases) {
        const auto executor =
            Executor::create(c.asked, [](const QMBitmapImageRef&) { return QMPixelBufferRef{}; });
        EXPECT_EQ(executor->maxConcurrentOperationCount(), c.limit) << c.asked;
        const std::string& name = executor->queueName();
        ASSERT_GT(name.size(), suffix.size());
        EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix);
    }
}

TEST(LatestPlateUpdateExecutor, KeysCompareAndHashOnBothFields) {
    const Executor::KeyHash hash;
    EXPECT_EQ(Key(Channel::recording, 7), Key(Channel::recording, 7));
    EXPECT_NE(Key(Channel::recording, 7), Key(Channel::programOut, 7));
    EXPECT_NE(Key(Channel::recording, 7), Key(Channel::recording, 8));
    EXPECT_EQ(hash(Key(Channel::recording, 7)), hash(Key(Channel::recording, 7)));
    EXPECT_EQ(static_cast<int>(Channel::programOut), 0);
    EXPECT_EQ(static_cast<int>(Channel::recording), 1);
}

TEST(LatestPlateUpdateExecutor, DeliversTheConvertedPlateOnTheQueue) {
    LatestPlateOutcomes outcomes;
    const auto executor =
        Executor::create(Executor::maximumConcurrentUpdates,
                         [](const QMBitmapImageRef& image) { return QMCreateBGRAPixelBuffer(*image); });
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(5), outcomes.cancel(1), outcomes.deliver(1)));
    ASSERT_TRUE(outcomes.waitForEnded(1));
    executor->waitUntilAllOperationsAreFinished();
    const auto outcome = outcomes.of(1);
    EXPECT_EQ(outcome.delivered, 1);
    EXPECT_EQ(outcome.cancelled, 0);
    EXPECT_EQ(outcome.deliveredWidth, 5);
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
}

TEST(LatestPlateUpdateExecutor, UpdateWithoutImageDeliversNoBufferWithoutConverting) {
    LatestPlateOutcomes outcomes;
    std::atomic<int> conversions{0};
    const auto executor = Executor::create(2, [&](const QMBitmapImageRef& image) {
        ++conversions;
        return QMCreateBGRAPixelBuffer(*image);
    });
    ASSERT_TRUE(
        executor->submit(Key(Channel::recording, 3), nullptr, outcomes.cancel(1), outcomes.deliver(1)));
    ASSERT_TRUE(outcomes.waitForEnded(1));
    executor->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(outcomes.of(1).delivered, 1);
    EXPECT_EQ(outcomes.of(1).deliveredWidth, 0);
    EXPECT_EQ(conversions.load(), 0);
}

TEST(LatestPlateUpdateExecutor, ConverterWithoutResultStillDeliversTheNewestUpdate) {
    LatestPlateOutcomes outcomes;
    const auto executor = Executor::create(2, [](const QMBitmapImageRef&) { return QMPixelBufferRef{}; });
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(4), outcomes.cancel(1), outcomes.deliver(1)));
    ASSERT_TRUE(outcomes.waitForEnded(1));
    executor->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(outcomes.of(1).delivered, 1);
    EXPECT_EQ(outcomes.of(1).deliveredWidth, 0);
}

TEST(LatestPlateUpdateExecutor, BurstConvertsOnlyTheRunningAndTheNewestPlate) {
    LatestPlateGatedConverter converter;
    LatestPlateOutcomes outcomes;
    const auto executor = Executor::create(2, converter.converter());

    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(1), outcomes.cancel(1), outcomes.deliver(1)));
    ASSERT_TRUE(converter.waitForStarted(1));
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(2), outcomes.cancel(2), outcomes.deliver(2)));
    EXPECT_EQ(outcomes.count(), 0u);
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(3), outcomes.cancel(3), outcomes.deliver(3)));
    // The second was replaced by the third, on this thread, before submit returned.
    EXPECT_EQ(outcomes.of(2).cancelled, 1);
    EXPECT_EQ(outcomes.of(2).thread, std::this_thread::get_id());

    converter.open();
    ASSERT_TRUE(outcomes.waitForEnded(1));
    ASSERT_TRUE(outcomes.waitForEnded(3));
    executor->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(outcomes.of(1).cancelled, 1); // converted, but no longer the newest
    EXPECT_EQ(outcomes.of(1).delivered, 0);
    EXPECT_NE(outcomes.of(1).thread, std::this_thread::get_id());
    EXPECT_EQ(outcomes.of(2).delivered, 0);
    EXPECT_EQ(outcomes.of(3).delivered, 1);
    EXPECT_EQ(outcomes.of(3).cancelled, 0);
    EXPECT_EQ(outcomes.of(3).deliveredWidth, 3);
    EXPECT_EQ(converter.started(), (std::vector<std::int32_t>{1, 3}));
}

TEST(LatestPlateUpdateExecutor, RefusesAKeyBeyondTheTrackedLimitButServesTrackedKeys) {
    LatestPlateGatedConverter converter;
    LatestPlateOutcomes outcomes;
    const auto executor = Executor::create(2, converter.converter());
    for (int source = 0; source < static_cast<int>(Executor::maximumTrackedKeys); ++source) {
        ASSERT_TRUE(executor->submit(Key(Channel::recording, source), LatestPlateImage(1),
                                     outcomes.cancel(source), outcomes.deliver(source)));
    }
    ASSERT_TRUE(converter.waitForActive(2));
    EXPECT_FALSE(executor->submit(Key(Channel::programOut, 0), LatestPlateImage(1), outcomes.cancel(1000),
                                  outcomes.deliver(1000)));
    // Keys still waiting in the queue and keys converting both accept a newer update.
    ASSERT_TRUE(executor->submit(Key(Channel::recording, 63), LatestPlateImage(2), outcomes.cancel(1063),
                                 outcomes.deliver(1063)));
    const std::vector<std::int32_t> running = converter.started();
    ASSERT_EQ(running.size(), 2u);
    ASSERT_TRUE(executor->submit(Key(Channel::recording, 0), LatestPlateImage(3), outcomes.cancel(1100),
                                 outcomes.deliver(1100)));
    EXPECT_EQ(outcomes.of(63).cancelled, 1); // replaced while it waited

    converter.open();
    ASSERT_TRUE(outcomes.waitForEnded(1063));
    ASSERT_TRUE(outcomes.waitForEnded(1100));
    executor->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(outcomes.of(1000).delivered + outcomes.of(1000).cancelled, 0);
    EXPECT_EQ(outcomes.of(1063).deliveredWidth, 2);
    EXPECT_EQ(outcomes.of(1100).deliveredWidth, 3);
    // Every accepted update ended exactly once: 64 firsts and 2 newer ones, nothing for the refused one.
    EXPECT_EQ(outcomes.count(), Executor::maximumTrackedKeys + 2);
    for (int update : {0, 1, 2, 30, 62, 63, 1063, 1100}) {
        const auto outcome = outcomes.of(update);
        EXPECT_EQ(outcome.delivered + outcome.cancelled, 1) << update;
    }
    // Once the work has drained, a new key is accepted again.
    EXPECT_TRUE(executor->submit(Key(Channel::programOut, 0), nullptr, outcomes.deliver(2000)));
    ASSERT_TRUE(outcomes.waitForEnded(2000));
    executor->waitUntilAllOperationsAreFinished();
}

TEST(LatestPlateUpdateExecutor, RetiringASourceWithdrawsBothChannels) {
    LatestPlateGatedConverter converter;
    LatestPlateOutcomes outcomes;
    const auto executor = Executor::create(2, converter.converter());
    // Two other keys occupy both conversion slots, so source 9's updates wait.
    ASSERT_TRUE(executor->submit(Key(Channel::programOut, 100), LatestPlateImage(1), outcomes.cancel(100),
                                 outcomes.deliver(100)));
    ASSERT_TRUE(executor->submit(Key(Channel::programOut, 101), LatestPlateImage(1), outcomes.cancel(101),
                                 outcomes.deliver(101)));
    ASSERT_TRUE(converter.waitForActive(2));
    ASSERT_TRUE(executor->submit(Key(Channel::programOut, 9), LatestPlateImage(9), outcomes.cancel(1),
                                 outcomes.deliver(1)));
    ASSERT_TRUE(executor->submit(Key(Channel::recording, 9), LatestPlateImage(9), outcomes.cancel(2),
                                 outcomes.deliver(2)));
    ASSERT_TRUE(executor->submit(Key(Channel::recording, 10), LatestPlateImage(10), outcomes.cancel(3),
                                 outcomes.deliver(3)));

    executor->retire(9);
    EXPECT_EQ(outcomes.of(1).cancelled, 1);
    EXPECT_EQ(outcomes.of(2).cancelled, 1);
    EXPECT_EQ(outcomes.of(1).thread, std::this_thread::get_id());
    EXPECT_EQ(outcomes.of(3).cancelled, 0);

    converter.open();
    ASSERT_TRUE(outcomes.waitForEnded(3));
    executor->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(outcomes.of(1).delivered, 0);
    EXPECT_EQ(outcomes.of(2).delivered, 0);
    EXPECT_EQ(outcomes.of(3).delivered, 1);
    const auto started = converter.started();
    EXPECT_EQ(std::count(started.begin(), started.end(), 9), 0); // withdrawn plates were never converted
}

TEST(LatestPlateUpdateExecutor, RetiringAKeyWithoutWorkChangesNothing) {
    LatestPlateOutcomes outcomes;
    const auto executor =
        Executor::create(2, [](const QMBitmapImageRef& image) { return QMCreateBGRAPixelBuffer(*image); });
    executor->retire(kProgramOut1);
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(6), outcomes.cancel(1), outcomes.deliver(1)));
    ASSERT_TRUE(outcomes.waitForEnded(1));
    executor->waitUntilAllOperationsAreFinished();
    executor->retire(kProgramOut1); // already delivered: nothing to withdraw
    executor->retire(Key(Channel::recording, 55));
    EXPECT_EQ(outcomes.of(1).delivered, 1);
    EXPECT_EQ(outcomes.of(1).cancelled, 0);
    EXPECT_EQ(outcomes.count(), 1u);
}

TEST(LatestPlateUpdateExecutor, RetiringDuringConversionCancelsItAndLaterUpdatesStillArrive) {
    LatestPlateGatedConverter converter;
    LatestPlateOutcomes outcomes;
    const auto executor = Executor::create(2, converter.converter());
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(1), outcomes.cancel(1), outcomes.deliver(1)));
    ASSERT_TRUE(converter.waitForStarted(1));
    executor->retire(kProgramOut1);
    EXPECT_EQ(outcomes.count(), 0u); // the running conversion decides its own outcome
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(2), outcomes.cancel(2), outcomes.deliver(2)));
    converter.open();
    ASSERT_TRUE(outcomes.waitForEnded(1));
    ASSERT_TRUE(outcomes.waitForEnded(2));
    executor->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(outcomes.of(1).cancelled, 1);
    EXPECT_EQ(outcomes.of(2).delivered, 1);
    EXPECT_EQ(outcomes.of(2).deliveredWidth, 2);
}

TEST(LatestPlateUpdateExecutor, RetireAllCancelsPendingNowAndRunningAfterConversion) {
    LatestPlateGatedConverter converter;
    LatestPlateOutcomes outcomes;
    const auto executor = Executor::create(2, converter.converter());
    for (int source = 0; source < 5; ++source) {
        ASSERT_TRUE(executor->submit(Key(Channel::programOut, source), LatestPlateImage(source + 1),
                                     outcomes.cancel(source), outcomes.deliver(source)));
    }
    ASSERT_TRUE(converter.waitForActive(2));
    const std::vector<std::int32_t> running = converter.started();

    executor->retireAll();
    // The three waiting updates are cancelled here and now; the two converting ones not yet.
    int cancelledNow = 0;
    for (int source = 0; source < 5; ++source) {
        const auto outcome = outcomes.of(source);
        cancelledNow += outcome.cancelled;
        if (outcome.cancelled) {
            EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        }
    }
    EXPECT_EQ(cancelledNow, 3);

    converter.open();
    for (int source = 0; source < 5; ++source) {
        ASSERT_TRUE(outcomes.waitForEnded(source));
    }
    executor->waitUntilAllOperationsAreFinished();
    for (int source = 0; source < 5; ++source) {
        EXPECT_EQ(outcomes.of(source).cancelled, 1) << source;
        EXPECT_EQ(outcomes.of(source).delivered, 0) << source;
    }
    EXPECT_EQ(converter.started(), running); // nothing withdrawn was converted
}

TEST(LatestPlateUpdateExecutor, ConvertsNoMoreKeysAtOnceThanTheLimit) {
    for (const int limit : {1, 2}) {
        LatestPlateGatedConverter converter;
        LatestPlateOutcomes outcomes;
        const auto executor = Executor::create(limit, converter.converter());
        for (int source = 0; source < 6; ++source) {
            ASSERT_TRUE(executor->submit(Key(Channel::recording, source), LatestPlateImage(1),
                                         outcomes.cancel(source), outcomes.deliver(source)));
        }
        ASSERT_TRUE(converter.waitForActive(limit));
        // Give a limit-breaking queue a chance to start one more before the gate opens.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        converter.open();
        for (int source = 0; source < 6; ++source) {
            ASSERT_TRUE(outcomes.waitForEnded(source));
            EXPECT_EQ(outcomes.of(source).delivered, 1);
        }
        executor->waitUntilAllOperationsAreFinished();
        EXPECT_EQ(converter.maximumActive(), limit);
    }
}

TEST(LatestPlateUpdateExecutor, QueuedWorkKeepsTheExecutorAliveAfterItsOwnerLetsGo) {
    LatestPlateGatedConverter converter;
    LatestPlateOutcomes outcomes;
    auto executor = Executor::create(2, converter.converter());
    const std::weak_ptr<Executor> weak = executor;
    ASSERT_TRUE(executor->submit(kProgramOut1, LatestPlateImage(8), outcomes.cancel(1), outcomes.deliver(1)));
    ASSERT_TRUE(converter.waitForStarted(1));
    executor.reset();
    EXPECT_FALSE(weak.expired());
    converter.open();
    ASSERT_TRUE(outcomes.waitForEnded(1));
    EXPECT_EQ(outcomes.of(1).delivered, 1);
    // The last operation lets go of the executor once it has finished.
    const auto deadline = std::chrono::steady_clock::now() + kPlateTestHangGuard;
    while (!weak.expired() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(weak.expired());
}

TEST(LatestPlateUpdateExecutor, EveryAcceptedUpdateEndsExactlyOnceUnderConcurrentUse) {
    std::atomic<int> conversions{0};
    const auto executor = Executor::create(2, [&](const QMBitmapImageRef& image) {
        ++conversions;
        return QMCreateBGRAPixelBuffer(*image);
    });
    constexpr int kThreads = 4;
    constexpr int kUpdatesPerThread = 400;
    std::vector<std::atomic<int>> ends(kThreads * kUpdatesPerThread);
    std::vector<std::atomic<bool>> accepted(kThreads * kUpdatesPerThread);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            for (int i = 0; i < kUpdatesPerThread; ++i) {
                const int update = t * kUpdatesPerThread + i;
                const Key key(random() % 2 ? Channel::recording : Channel::programOut,
                              static_cast<std::int64_t>(random() % 8));
                const bool withImage = random() % 4 != 0;
                accepted[update] = executor->submit(
                    key, withImage ? LatestPlateImage(1 + update % 7) : nullptr,
                    [&, update] { ++ends[update]; }, [&, update](QMPixelBufferRef) { ++ends[update]; });
                switch (random() % 10) {
                case 0:
                    executor->retire(key);
                    break;
                case 1:
                    executor->retire(key.sourceID);
                    break;
                case 2:
                    if (i % 50 == 0) {
                        executor->retireAll();
                    }
                    break;
                default:
                    break;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    executor->waitUntilAllOperationsAreFinished();
    int acceptedCount = 0;
    for (std::size_t update = 0; update < ends.size(); ++update) {
        // 16 keys never reach the tracked limit, so every update is accepted.
        ASSERT_TRUE(accepted[update]) << update;
        ++acceptedCount;
        ASSERT_EQ(ends[update].load(), 1) << "update " << update;
    }
    EXPECT_EQ(acceptedCount, kThreads * kUpdatesPerThread);
    // A conversion only ever serves an accepted update.
    EXPECT_LE(conversions.load(), acceptedCount);
}

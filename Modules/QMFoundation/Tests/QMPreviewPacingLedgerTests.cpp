#include "QMPreviewPacingLedger.h"

#include <QMMedia/QMPixelBuffer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

using Decision = QMPreviewPacingDecision;

std::vector<QMPixelBufferRef> makeBuffers(std::size_t count) {
    std::vector<QMPixelBufferRef> buffers;
    for (std::size_t i = 0; i < count; ++i) {
        buffers.push_back(QMPixelBuffer::create(2, 2, kQMPixelFormatBGRA));
    }
    return buffers;
}

class QMPreviewPacingLedgerTest : public ::testing::Test {
protected:
    // About a megabyte: on the heap, once per test.
    std::unique_ptr<QMPreviewPacingLedger> ledger_ = std::make_unique<QMPreviewPacingLedger>();
    QMPreviewPacingLedger& ledger = *ledger_;
};

} // namespace

TEST_F(QMPreviewPacingLedgerTest, ArrivalsNumberFramesFromOneAndRecordAnEvent) {
    const std::uint64_t before = QMPreviewPacingRawUptimeNanoseconds();
    EXPECT_EQ(ledger.recordArrival(7, 0), 1u);
    EXPECT_EQ(ledger.recordArrival(7, 1), 2u);
    EXPECT_EQ(ledger.recordArrival(-3, 0), 3u);

    const auto drained = ledger.drain(true);
    ASSERT_EQ(drained.events.size(), 3u);
    const auto& first = drained.events[0];
    EXPECT_EQ(first.sourceID, 7);
    EXPECT_EQ(first.surfaceID, 0u);
    EXPECT_EQ(first.frameID, 1u);
    EXPECT_EQ(first.stage, kQMPreviewPacingStageArrival);
    EXPECT_EQ(first.channel, 0u);
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.durationNS, 0u);
    EXPECT_EQ(first.presentedTimeNS, 0u);
    EXPECT_GE(first.hostTimeNS, before);
    EXPECT_EQ(drained.events[1].channel, 1u);
    EXPECT_EQ(drained.events[2].sourceID, -3);

    const std::vector<QMPreviewPacingSourceArrivals> arrivals = {{7, 0, 1}, {7, 1, 1}, {-3, 0, 1}};
    auto sources = drained.counterSnapshot.sources;
    auto sortKey = [](const auto& a, const auto& b) {
        return std::tie(a.sourceID, a.channel) < std::tie(b.sourceID, b.channel);
    };
    std::sort(sources.begin(), sources.end(), sortKey);
    auto expected = arrivals;
    std::sort(expected.begin(), expected.end(), sortKey);
    EXPECT_EQ(sources, expected);

    EXPECT_TRUE(drained.enabled);
    EXPECT_EQ(drained.capacity, kQMPreviewPacingEventCapacity);
    EXPECT_EQ(drained.pending, 0u);
    EXPECT_EQ(drained.activeWriters, 0u);
    EXPECT_TRUE(drained.counterSnapshot.coherent);
    EXPECT_EQ(drained.counterSnapshot.revision, 3u);
    EXPECT_EQ(drained.counterSnapshot.epoch, 1u);
    EXPECT_EQ(drained.counterSnapshot.clockDomain, "CLOCK_UPTIME_RAW");
    EXPECT_EQ(drained.counterSnapshot.sourceOverwrite, "NOT_RUN");
    EXPECT_EQ(drained.counterSnapshot.surfaceCapacity, kQMPreviewPacingSurfaceCapacity);
    EXPECT_LE(drained.counterSnapshot.startHostTimeNS, drained.counterSnapshot.endHostTimeNS);
    EXPECT_TRUE(drained.valid);

    // Drained events are gone.
    EXPECT_TRUE(ledger.drain(true).events.empty());
}

TEST_F(QMPreviewPacingLedgerTest, RefusedArrivalsCountIdentityOverflow) {
    EXPECT_EQ(ledger.recordArrival(1, 2), 0u);
    EXPECT_EQ(ledger.recordArrival(1, -1), 0u);
    EXPECT_EQ(ledger.recordArrival(kQMPreviewPacingNoSource, 0), 0u);
    const auto drained = ledger.drain(true);
    EXPECT_EQ(drained.identityOverflow, 3u);
    EXPECT_TRUE(drained.events.empty());
    EXPECT_FALSE(drained.valid);
}

TEST_F(QMPreviewPacingLedgerTest, The129thDistinctSourceIsRefused) {
    for (std::int64_t source = 0; source < 128; ++source) {
        ASSERT_NE(ledger.recordArrival(source * 1'000'003, 0), 0u) << source;
    }
    EXPECT_EQ(ledger.recordArrival(-1, 0), 0u);
    // A known source still finds its slot in a full table.
    EXPECT_NE(ledger.recordArrival(127 * 1'000'003, 0), 0u);
    const auto drained = ledger.drain(true);
    EXPECT_EQ(drained.identityOverflow, 1u);
    EXPECT_EQ(drained.counterSnapshot.sources.size(), 128u);
}

TEST_F(QMPreviewPacingLedgerTest, BindingsAreFoundPerChannel) {
    const auto buffers = makeBuffers(3);
    const std::uint64_t frame0 = ledger.recordSource(9, buffers[0].get(), 0);
    const std::uint64_t frame1 = ledger.recordSource(9, buffers[1].get(), 1);
    ASSERT_NE(frame0, 0u);
    ASSERT_NE(frame1, 0u);
    EXPECT_EQ(ledger.frameID(9, buffers[0].get(), 0), frame0);
    EXPECT_EQ(ledger.frameID(9, buffers[1].get(), 1), frame1);
    EXPECT_EQ(ledger.frameIDForAnyChannel(9, buffers[0].get()), (QMPreviewPacingFrameMatch{frame0, 0}));
    EXPECT_EQ(ledger.frameIDForAnyChannel(9, buffers[1].get()), (QMPreviewPacingFrameMatch{frame1, 1}));
    EXPECT_TRUE(ledger.drain(true).valid);

    // Misses: another channel, an unknown buffer or source, no buffer, a bad channel.
    EXPECT_EQ(ledger.frameID(9, buffers[0].get(), 1), 0u);
    EXPECT_EQ(ledger.frameID(9, buffers[2].get(), 0), 0u);
    EXPECT_EQ(ledger.frameID(10, buffers[0].get(), 0), 0u);
    EXPECT_EQ(ledger.frameID(9, nullptr, 0), 0u);
    EXPECT_EQ(ledger.frameID(9, buffers[0].get(), 2), 0u);
    EXPECT_EQ(ledger.frameIDForAnyChannel(9, buffers[2].get()),
              (QMPreviewPacingFrameMatch{0, kQMPreviewPacingNoChannel}));
    EXPECT_EQ(ledger.drain(true).identityMiss, 6u);
}

TEST_F(QMPreviewPacingLedgerTest, RefusedBindsCountIdentityOverflow) {
    const auto buffers = makeBuffers(1);
    const std::uint64_t frame = ledger.recordArrival(4, 0);
    EXPECT_FALSE(ledger.bindFrame(4, nullptr, frame, 0));
    EXPECT_FALSE(ledger.bindFrame(4, buffers[0].get(), 0, 0));
    EXPECT_FALSE(ledger.bindFrame(4, buffers[0].get(), frame, 2));
    // A bind never creates a source slot.
    EXPECT_FALSE(ledger.bindFrame(5, buffers[0].get(), frame, 0));
    EXPECT_TRUE(ledger.bindFrame(4, buffers[0].get(), frame, 0));
    // An arrival recorded before a failed bind stays recorded.
    EXPECT_EQ(ledger.recordSource(4, nullptr, 0), 0u);
    const auto drained = ledger.drain(true);
    EXPECT_EQ(drained.identityOverflow, 5u);
    EXPECT_EQ(drained.events.size(), 2u);
}

TEST_F(QMPreviewPacingLedgerTest, The65thBindOverwritesTheOldestEntry) {
    const auto buffers = makeBuffers(65);
    std::vector<std::uint64_t> frames;
    for (const auto& buffer : buffers) {
        frames.push_back(ledger.recordSource(1, buffer.get(), 0));
    }
    EXPECT_EQ(ledger.drain(true).identityMiss, 0u);
    EXPECT_EQ(ledger.frameID(1, buffers[0].get(), 0), 0u);
    EXPECT_EQ(ledger.frameID(1, buffers[1].get(), 0), frames[1]);
    EXPECT_EQ(ledger.frameID(1, buffers[64].get(), 0), frames[64]);
    EXPECT_EQ(ledger.drain(true).identityMiss, 1u);
}

TEST_F(QMPreviewPacingLedgerTest, ANewerBindOfTheSameBufferWins) {
    const auto buffers = makeBuffers(1);
    ledger.recordSource(2, buffers[0].get(), 0);
    const std::uint64_t newer = ledger.recordSource(2, buffers[0].get(), 0);
    EXPECT_EQ(ledger.frameID(2, buffers[0].get(), 0), newer);
}

TEST_F(QMPreviewPacingLedgerTest, PresentationStageTimes) {
    struct Row {
        const char* name;
        double seconds;
        bool success;
        std::uint64_t presentedTimeNS;
        bool recordedSuccess;
    };
    const Row rows[] = {
        {"valid", 1.5, true, 1'500'000'000, true},
        {"truncated", 2.0000000019, true, 2'000'000'001, true},
        {"caller failed", 1.5, false, 1'500'000'000, false},
        {"zero", 0.0, true, 0, false},
        {"negative", -1.0, true, 0, false},
        {"below a nanosecond", 1e-10, true, 0, false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), true, 0, false},
        {"infinite", std::numeric_limits<double>::infinity(), true, 0, false},
        {"beyond 2^64 ns", 2e10, true, 0, false},
        {"largest time below the limit", 18446744073.70955, true, 18446744073709549568u, true},
        {"the limit", 18446744073.709553, true, 0, false},
    };
    std::uint64_t failures = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ledger.record(kQMPreviewPacingStagePresentation, 3, 11, 42, 500, row.success, 1, row.seconds);
        failures += row.recordedSuccess ? 0 : 1;
        const auto drained = ledger.drain(true);
        ASSERT_EQ(drained.events.size(), 1u);
        const auto& event = drained.events[0];
        EXPECT_EQ(event.presentedTimeNS, row.presentedTimeNS);
        EXPECT_EQ(event.success, row.recordedSuccess);
        EXPECT_EQ(event.stage, kQMPreviewPacingStagePresentation);
        EXPECT_EQ(event.sourceID, 3);
        EXPECT_EQ(event.surfaceID, 11u);
        EXPECT_EQ(event.frameID, 42u);
        EXPECT_EQ(event.durationNS, 500u);
        EXPECT_EQ(event.channel, 1u);
        EXPECT_EQ(drained.presentedFailures, failures);
    }
}

TEST_F(QMPreviewPacingLedgerTest, OtherStagesKeepTheCallersVerdictAndRefuseBadArguments) {
    ledger.record(2, 3, 11, 42, 900, false, 0, 5.0);
    ledger.record(6, 3, 11, 42, 900, true, 0, 0.0);
    auto drained = ledger.drain(true);
    ASSERT_EQ(drained.events.size(), 2u);
    EXPECT_FALSE(drained.events[0].success);
    EXPECT_EQ(drained.events[0].presentedTimeNS, 0u);
    EXPECT_TRUE(drained.events[1].success);
    EXPECT_EQ(drained.presentedFailures, 0u);
    EXPECT_TRUE(drained.valid);

    ledger.record(0, 3, 11, 42, 900, true, 0, 0.0);
    ledger.record(7, 3, 11, 42, 900, true, 0, 0.0);
    ledger.record(2, 3, 11, 42, 900, true, 2, 0.0);
    drained = ledger.drain(true);
    EXPECT_TRUE(drained.events.empty());
    EXPECT_EQ(drained.lost, 3u);
    EXPECT_FALSE(drained.valid);
}

TEST_F(QMPreviewPacingLedgerTest, SurfaceDecisions) {
    ledger.configureSurface(100, 5);
    ledger.configureSurface(100, 5);
    ledger.configureSurface(100, 6);
    ledger.configureSurface(200, 5);
    for (const auto decision : {Decision::lifecycleReject, Decision::cadenceReject, Decision::admitted,
                                Decision::admitted, Decision::gpuBusyReject, Decision::samePTSSkip,
                                Decision::sameBufferSkip, Decision::renderVisibilityReject}) {
        ledger.countDecision(100, decision);
    }
    ledger.countDecisionForSource(100, 6, Decision::admitted);
    ledger.countUnattributedCallback();

    auto drained = ledger.drain(true);
    auto surfaces = drained.counterSnapshot.surfaces;
    std::sort(surfaces.begin(), surfaces.end(), [](auto& a, auto& b) { return a.surfaceID < b.surfaceID; });
    ASSERT_EQ(surfaces.size(), 2u);
    const QMPreviewPacingSurfaceCounters expected100 = {100, 6, 2, 5, 1, 1, 3, 1, 1, 1, 1};
    EXPECT_EQ(surfaces[0], expected100);
    const QMPreviewPacingSurfaceCounters expected200 = {200, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(surfaces[1], expected200);
    EXPECT_EQ(drained.counterSnapshot.unattributedCallbacks, 1u);
    EXPECT_EQ(drained.counterSnapshot.invalid, 0u);
    // An unattributed callback makes the counter snapshot invalid.
    EXPECT_FALSE(drained.counterSnapshot.valid);
    EXPECT_TRUE(drained.counterSnapshot.coherent);
}

TEST_F(QMPreviewPacingLedgerTest, InvalidDecisionsAndConfigurations) {
    ledger.configureSurface(100, 5);
    ledger.countDecision(100, static_cast<Decision>(8));
    ledger.countDecision(100, static_cast<Decision>(0));
    ledger.countDecision(300, Decision::admitted);
    ledger.countDecision(0, Decision::admitted);
    ledger.countDecisionForSource(100, 6, Decision::admitted);
    ledger.configureSurface(0, 5);
    ledger.configureSurface(400, kQMPreviewPacingNoSource);
    const auto drained = ledger.drain(true);
    EXPECT_EQ(drained.counterSnapshot.invalid, 7u);
    EXPECT_FALSE(drained.counterSnapshot.valid);
    EXPECT_FALSE(drained.valid);
    // The refused surface 400 took no record.
    EXPECT_EQ(drained.counterSnapshot.surfaces.size(), 1u);
    EXPECT_EQ(drained.counterSnapshot.surfaces[0].admitted, 0u);
}

TEST_F(QMPreviewPacingLedgerTest, The129thSurfaceOverflows) {
    for (std::uint64_t key = 1; key <= 128; ++key) {
        ledger.configureSurface(key * 7919, 1);
    }
    ledger.configureSurface(1'000'000'007, 1);
    const auto drained = ledger.drain(true);
    EXPECT_EQ(drained.counterSnapshot.surfaceOverflow, 1u);
    EXPECT_EQ(drained.counterSnapshot.surfaces.size(), 128u);
}

TEST_F(QMPreviewPacingLedgerTest, AFullRingLosesTheNextEvent) {
    for (std::size_t i = 0; i < kQMPreviewPacingEventCapacity + 1; ++i) {
        ledger.record(2, 1, 1, i, 0, true, 0, 0.0);
    }
    auto drained = ledger.drain(true);
    ASSERT_EQ(drained.events.size(), kQMPreviewPacingEventCapacity);
    EXPECT_EQ(drained.events.front().frameID, 0u);
    EXPECT_EQ(drained.events.back().frameID, kQMPreviewPacingEventCapacity - 1);
    EXPECT_EQ(drained.lost, 1u);
    EXPECT_FALSE(drained.valid);

    // The drained ring takes events again, in its next lap.
    ledger.record(3, 1, 1, 99, 0, true, 0, 0.0);
    drained = ledger.drain(true);
    ASSERT_EQ(drained.events.size(), 1u);
    EXPECT_EQ(drained.events[0].frameID, 99u);
}

TEST_F(QMPreviewPacingLedgerTest, ResetClearsEverythingAndMovesTheEpoch) {
    const auto buffers = makeBuffers(1);
    ledger.recordSource(1, buffers[0].get(), 0);
    ledger.configureSurface(10, 1);
    ledger.countDecision(10, static_cast<Decision>(9));
    ledger.record(0, 1, 1, 1, 0, true, 0, 0.0);
    (void)ledger.frameID(1, nullptr, 0);

    ledger.reset();
    const auto drained = ledger.drain(true);
    EXPECT_TRUE(drained.events.empty());
    EXPECT_EQ(drained.counterSnapshot.epoch, 2u);
    EXPECT_EQ(drained.counterSnapshot.revision, 0u);
    EXPECT_TRUE(drained.counterSnapshot.surfaces.empty());
    EXPECT_TRUE(drained.counterSnapshot.sources.empty());
    EXPECT_TRUE(drained.valid);
    EXPECT_EQ(ledger.frameID(1, buffers[0].get(), 0), 0u);
    // The first arrival after a reset is frame 1 again.
    EXPECT_EQ(ledger.recordArrival(1, 0), 1u);
}

TEST_F(QMPreviewPacingLedgerTest, AResetDuringALedgerCallIsRefused) {
    ledger.recordArrival(1, 0);
    for (const bool counterWriter : {false, true}) {
        SCOPED_TRACE(counterWriter ? "counter writer" : "active writer");
        {
            std::optional<QMPreviewPacingLedger::ActiveWriterScope> active;
            std::optional<QMPreviewPacingLedger::CounterWriterScope> counting;
            if (counterWriter) {
                counting.emplace(ledger);
            } else {
                active.emplace(ledger);
            }
            ledger.reset();
            const auto during = ledger.drain(true);
            EXPECT_EQ(during.activeWriters, 1u);
            EXPECT_FALSE(during.valid);
            if (counterWriter) {
                // A counter writer in flight makes every snapshot attempt incoherent.
                EXPECT_FALSE(during.counterSnapshot.coherent);
            }
        }
        const auto after = ledger.drain(true);
        EXPECT_EQ(after.counterSnapshot.epoch, 1u);
        EXPECT_EQ(after.counterSnapshot.sources.size(), 1u);
    }
    EXPECT_EQ(ledger.drain(true).counterSnapshot.resetRejected, 2u);
}

TEST_F(QMPreviewPacingLedgerTest, DrainWithPacingOffReadsNoClock) {
    ledger.recordArrival(1, 0);
    const auto drained = ledger.drain(false);
    EXPECT_FALSE(drained.enabled);
    EXPECT_FALSE(drained.counterSnapshot.enabled);
    EXPECT_EQ(drained.counterSnapshot.startHostTimeNS, 0u);
    EXPECT_EQ(drained.counterSnapshot.endHostTimeNS, 0u);
    EXPECT_EQ(drained.events.size(), 1u);
}

TEST_F(QMPreviewPacingLedgerTest, ManyConcurrentWritersKeepTheLedgerConsistent) {
    constexpr int kSourceThreads = 8;
    constexpr int kFramesPerThread = 300;
    constexpr int kDisplayThreads = 4;
    constexpr int kDecisionsPerThread = 500;
    constexpr std::uint64_t kSurface = 77;
    ledger.configureSurface(kSurface, 1000);

    std::atomic<bool> go{false};
    std::atomic<int> missingBindings{0};
    std::vector<std::vector<std::uint64_t>> frames(kSourceThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kSourceThreads; ++t) {
        threads.emplace_back([&, t] {
            const auto buffers = makeBuffers(16);
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kFramesPerThread; ++i) {
                const auto* buffer = buffers[static_cast<std::size_t>(i) % buffers.size()].get();
                const std::int32_t channel = i % 2;
                const std::uint64_t frame = ledger.recordSource(1000 + t, buffer, channel);
                frames[static_cast<std::size_t>(t)].push_back(frame);
                // Only this thread binds this source and channel: the newest binding must be found.
                if (ledger.frameID(1000 + t, buffer, channel) != frame) {
                    ++missingBindings;
                }
                ledger.record(2, 1000 + t, kSurface, frame, 1000, true, channel, 0.0);
            }
        });
    }
    for (int t = 0; t < kDisplayThreads; ++t) {
        threads.emplace_back([&] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kDecisionsPerThread; ++i) {
                ledger.countDecisionForSource(kSurface, 1000, Decision::admitted);
            }
        });
    }
    go = true;
    for (auto& thread : threads) {
        thread.join();
    }

    const auto drained = ledger.drain(true);
    EXPECT_EQ(missingBindings.load(), 0);

    // Every frame ID is distinct, none is 0, and together they are exactly 1..N.
    std::set<std::uint64_t> allFrames;
    for (const auto& perThread : frames) {
        for (const auto frame : perThread) {
            EXPECT_NE(frame, 0u);
            allFrames.insert(frame);
        }
    }
    constexpr std::uint64_t kTotalFrames = kSourceThreads * kFramesPerThread;
    EXPECT_EQ(allFrames.size(), kTotalFrames);
    EXPECT_EQ(*allFrames.rbegin(), kTotalFrames);

    EXPECT_EQ(drained.pending, 0u);
    EXPECT_EQ(drained.activeWriters, 0u);
    EXPECT_EQ(drained.counterSnapshot.overflow, 0u);

    // Every update landed somewhere: an event in the ring or counted lost, a counter increment in
    // its counter or counted as a lost increment (contention on the shared surface, or on the ring
    // and its lost-event counter).
    std::uint64_t arrivals = 0;
    for (const auto& source : drained.counterSnapshot.sources) {
        arrivals += source.arrivals;
    }
    const auto& surface = drained.counterSnapshot.surfaces.at(0);
    const std::uint64_t decisions = kDisplayThreads * kDecisionsPerThread;
    EXPECT_LE(drained.events.size() + drained.lost, 2 * kTotalFrames);
    EXPECT_LE(surface.admitted, decisions);
    EXPECT_LE(surface.actualDisplayCallbacks, decisions);
    EXPECT_EQ(drained.events.size() + drained.lost + arrivals + surface.admitted +
                  surface.actualDisplayCallbacks + drained.counterSnapshot.lost,
              3 * kTotalFrames + 2 * decisions);
    EXPECT_TRUE(drained.counterSnapshot.coherent);
}

TEST(QMPreviewPacingMix, SpreadsNeighbouringKeys) {
    EXPECT_EQ(QMPreviewPacingMix(0), 0u);
    std::set<std::uint64_t> places;
    for (std::uint64_t key = 1; key <= 64; ++key) {
        places.insert(QMPreviewPacingMix(key) & 127);
    }
    // 64 consecutive keys land on many different places, not a run.
    EXPECT_GT(places.size(), 32u);
}

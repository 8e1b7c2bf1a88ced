#include "Recording/QMRecordingIntegrity.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <latch>
#include <limits>
#include <set>
#include <thread>
#include <vector>

using namespace QMRecordingIntegrity;

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kMiB = 1024 * 1024;

} // namespace

TEST(QMRecordingIntegrity, CheckedMultiplySaturates) {
    EXPECT_EQ(checkedMultiply(0, kMax), 0U);
    EXPECT_EQ(checkedMultiply(kMax, 0), 0U);
    EXPECT_EQ(checkedMultiply(1920 * 4, 1080), 8'294'400U);
    EXPECT_EQ(checkedMultiply(std::uint64_t{1} << 32, std::uint64_t{1} << 32), kMax);
}

TEST(QMRecordingIntegrity, PreRecordEntryBytesTable) {
    struct Row {
        std::int64_t rowBytes, height, frames;
        std::int32_t channels, bits;
        std::uint64_t expected;
    };
    const Row rows[] = {
        {7680, 1080, 1600, 2, 16, 8'294'400 + 6'400},
        {7680, 1080, 1600, 16, 32, 8'294'400 + 102'400},
        {7680, 1080, 1600, 2, 12, 8'294'400}, // 12 bits per sample: no audio bytes
        {0, 1080, 1600, 2, 16, 6'400},
        {-1, 1080, 0, 2, 16, 0},
        {7680, 1080, -5, 2, 16, 8'294'400},
        {7680, 1080, 1600, 0, 16, 8'294'400},
        {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(), 1600, 2, 16,
         kMax},
        {std::numeric_limits<std::int64_t>::max(), 2, 1, 1, 8, kMax},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(preRecordEntryBytes(row.rowBytes, row.height, row.frames, row.channels, row.bits),
                  row.expected)
            << row.rowBytes << "x" << row.height << " audio " << row.frames << "/" << row.channels << "/"
            << row.bits;
    }
}

TEST(QMRecordingIntegrity, PreRecordEvictionBounds) {
    struct Row {
        std::int64_t oldest, cutoff;
        std::uint64_t count, bytes;
        bool evict;
    };
    const Row rows[] = {
        {100, 100, 3600, 512 * kMiB, false}, // exactly at every bound is kept
        {100, 100, 3601, 512 * kMiB, true},
        {100, 100, 3600, 512 * kMiB + 1, true},
        {99, 100, 1, 0, true},
        {101, 100, 1, 0, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(preRecordShouldEvict(row.oldest, row.cutoff, row.count, row.bytes), row.evict)
            << row.oldest << " " << row.cutoff << " " << row.count << " " << row.bytes;
    }
}

TEST(QMRecordingIntegrity, BeginStopOnlyMovesRecordingToStopping) {
    for (const auto state : {QMDeviceIOState::idle, QMDeviceIOState::running, QMDeviceIOState::error,
                             QMDeviceIOState::stopping}) {
        std::atomic<QMDeviceIOState> ioState{state};
        EXPECT_FALSE(beginStop(ioState));
        EXPECT_EQ(ioState.load(), state);
    }
    std::atomic<QMDeviceIOState> ioState{QMDeviceIOState::recording};
    EXPECT_TRUE(beginStop(ioState));
    EXPECT_EQ(ioState.load(), QMDeviceIOState::stopping);
}

TEST(QMRecordingIntegrity, StopRequestRoleTable) {
    struct Row {
        QMDeviceIOState state;
        std::uint64_t requested, entry, stopped, reserved;
        StopRequestRole role;
        QMDeviceIOState after;
    };
    const Row rows[] = {
        {QMDeviceIOState::recording, 3, 3, 2, 0, StopRequestRole::owner, QMDeviceIOState::stopping},
        {QMDeviceIOState::recording, 0, 0, 0, 0, StopRequestRole::none, QMDeviceIOState::recording},
        {QMDeviceIOState::recording, 4, 3, 2, 0, StopRequestRole::none, QMDeviceIOState::recording},
        {QMDeviceIOState::recording, 3, 3, 3, 0, StopRequestRole::none, QMDeviceIOState::recording},
        {QMDeviceIOState::stopping, 3, 3, 2, 3, StopRequestRole::reserved, QMDeviceIOState::stopping},
        {QMDeviceIOState::stopping, 3, 3, 2, 2, StopRequestRole::none, QMDeviceIOState::stopping},
        {QMDeviceIOState::stopping, 3, 3, 2, 0, StopRequestRole::none, QMDeviceIOState::stopping},
        {QMDeviceIOState::running, 3, 3, 2, 3, StopRequestRole::none, QMDeviceIOState::running},
    };
    for (const Row& row : rows) {
        std::atomic<QMDeviceIOState> ioState{row.state};
        EXPECT_EQ(stopRequestRole(ioState, row.requested, row.entry, row.stopped, row.reserved), row.role)
            << static_cast<int>(row.state) << " r" << row.requested << " e" << row.entry << " s"
            << row.stopped << " v" << row.reserved;
        EXPECT_EQ(ioState.load(), row.after);
    }
}

TEST(QMRecordingIntegrity, SignalLossRearmsOnlyWithoutAStopWhileRecording) {
    EXPECT_TRUE(signalLossStopShouldRearm(QMDeviceIOState::recording, StopRequestRole::none));
    EXPECT_FALSE(signalLossStopShouldRearm(QMDeviceIOState::recording, StopRequestRole::owner));
    EXPECT_FALSE(signalLossStopShouldRearm(QMDeviceIOState::stopping, StopRequestRole::none));
    EXPECT_FALSE(signalLossStopShouldRearm(QMDeviceIOState::stopping, StopRequestRole::reserved));
}

TEST(QMRecordingIntegrity, RolloverAdmissionTable) {
    EXPECT_TRUE(rolloverIsAdmissible(QMDeviceIOState::recording, 0, false, 1));
    EXPECT_FALSE(rolloverIsAdmissible(QMDeviceIOState::recording, 0, false, 2));
    EXPECT_FALSE(rolloverIsAdmissible(QMDeviceIOState::recording, 5, false, 0));
    EXPECT_FALSE(rolloverIsAdmissible(QMDeviceIOState::recording, 0, true, 0));
    EXPECT_FALSE(rolloverIsAdmissible(QMDeviceIOState::stopping, 0, false, 0));
}

TEST(QMRecordingIntegrity, RoutedAudioFreshnessTable) {
    const std::uint64_t now = 10'000'000'000;
    EXPECT_TRUE(routedAudioPacketIsFresh(now, now));
    EXPECT_TRUE(routedAudioPacketIsFresh(now - 250'000'000, now));
    EXPECT_FALSE(routedAudioPacketIsFresh(now - 250'000'001, now));
    EXPECT_FALSE(routedAudioPacketIsFresh(now + 1, now));
    EXPECT_FALSE(routedAudioPacketIsFresh(0, 100));
}

TEST(QMRecordingIntegrity, RequestedStopGenerationTable) {
    EXPECT_EQ(requestedStopGenerationForEntry(QMDeviceIOState::running, 7), 8U);
    EXPECT_EQ(requestedStopGenerationForEntry(QMDeviceIOState::running, kMax), 0U);
    EXPECT_EQ(requestedStopGenerationForEntry(QMDeviceIOState::recording, 7), 7U);
    EXPECT_EQ(requestedStopGenerationForEntry(QMDeviceIOState::stopping, 7), 7U);
    EXPECT_EQ(requestedStopGenerationForEntry(QMDeviceIOState::idle, 7), 0U);
    EXPECT_EQ(requestedStopGenerationForEntry(QMDeviceIOState::error, 7), 0U);
}

TEST(QMRecordingIntegrity, StopMatchesTheTakeTable) {
    EXPECT_TRUE(stopEntryReceiptMatchesCurrentTake(4, 9, 4, 9));
    EXPECT_TRUE(stopEntryReceiptMatchesCurrentTake(4, 10, 4, 9));
    EXPECT_FALSE(stopEntryReceiptMatchesCurrentTake(4, 8, 4, 9)); // the stop came before this take's start
    EXPECT_FALSE(stopEntryReceiptMatchesCurrentTake(0, 9, 0, 9));
    EXPECT_FALSE(stopEntryReceiptMatchesCurrentTake(5, 9, 4, 9));
    EXPECT_FALSE(stopEntryReceiptMatchesCurrentTake(4, 9, 4, 0));
}

TEST(QMRecordingIntegrity, AdmissionTickets) {
    std::atomic<std::uint64_t> issued{0};
    EXPECT_EQ(issueRecordingAdmissionTicket(issued), 1U);
    EXPECT_EQ(issueRecordingAdmissionTicket(issued), 2U);

    std::atomic<std::uint64_t> exhausted{kMax};
    EXPECT_EQ(issueRecordingAdmissionTicket(exhausted), 0U);
    EXPECT_EQ(exhausted.load(), kMax);

    std::atomic<std::uint64_t> mark{0};
    EXPECT_FALSE(recordingAdmissionWasCancelled(mark, 1));
    cancelRecordingAdmissionsThrough(mark, 5);
    EXPECT_EQ(mark.load(), 5U);
    cancelRecordingAdmissionsThrough(mark, 3); // never lowered
    EXPECT_EQ(mark.load(), 5U);
    EXPECT_TRUE(recordingAdmissionWasCancelled(mark, 5));
    EXPECT_TRUE(recordingAdmissionWasCancelled(mark, 1));
    EXPECT_FALSE(recordingAdmissionWasCancelled(mark, 6));
    EXPECT_FALSE(recordingAdmissionWasCancelled(mark, 0));
}

TEST(QMRecordingIntegrity, ConcurrentTicketsAreUniqueAndDense) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    std::atomic<std::uint64_t> issued{0};
    std::vector<std::vector<std::uint64_t>> tickets(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            for (int count = 0; count < kPerThread; ++count) {
                tickets[static_cast<std::size_t>(index)].push_back(issueRecordingAdmissionTicket(issued));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::uint64_t> all;
    for (const auto& list : tickets) {
        all.insert(list.begin(), list.end());
    }
    EXPECT_EQ(all.size(), std::size_t{kThreads * kPerThread});
    EXPECT_EQ(*all.begin(), 1U);
    EXPECT_EQ(*all.rbegin(), std::uint64_t{kThreads * kPerThread});
}

TEST(QMRecordingIntegrity, ConcurrentCancelsKeepTheHighestMark) {
    constexpr int kThreads = 8;
    std::atomic<std::uint64_t> mark{0};
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            for (std::uint64_t ticket = 1; ticket <= 2000; ++ticket) {
                cancelRecordingAdmissionsThrough(mark, ticket * kThreads + static_cast<std::uint64_t>(index));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mark.load(), 2000U * kThreads + kThreads - 1);
}

TEST(QMRecordingIntegrity, ExactlyOneConcurrentStopOwnsTheTake) {
    for (int round = 0; round < 50; ++round) {
        constexpr int kThreads = 6;
        std::atomic<QMDeviceIOState> ioState{QMDeviceIOState::recording};
        std::atomic<int> owners{0};
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int index = 0; index < kThreads; ++index) {
            threads.emplace_back([&] {
                start.arrive_and_wait();
                if (stopRequestRole(ioState, 4, 4, 3, 0) == StopRequestRole::owner) {
                    ++owners;
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        ASSERT_EQ(owners.load(), 1);
        ASSERT_EQ(ioState.load(), QMDeviceIOState::stopping);
    }
}

TEST(QMRecordingIntegrity, StableSnapshotNeverSeesAHalfPublishedTake) {
    // The writer enters takes through the publication and leaves them the same way; a reader must
    // always see "recording" with an odd entry generation and "running" with an even one.
    StopSchedulingState state;
    std::atomic<QMDeviceIOState> ioState{QMDeviceIOState::running};
    std::atomic<bool> done{false};
    std::atomic<std::uint64_t> reads{0};
    std::latch start(3);
    std::thread writer([&] {
        start.arrive_and_wait();
        for (std::uint64_t take = 1; take <= 20000; ++take) {
            if (take == 10000) {
                // On a loaded machine the readers may not have run yet: half the takes wait for them.
                while (reads.load() < 100) {
                    std::this_thread::yield();
                }
            }
            {
                TakeEntryPublication publication(ioState, state, take);
                ASSERT_TRUE(publication.started());
            }
            // The take's end, published the same way so the pair stays consistent.
            std::lock_guard lock(state.lock);
            state.sequence.fetch_add(1);
            ioState.store(QMDeviceIOState::running);
            state.entryGeneration.fetch_add(1);
            state.sequence.fetch_add(1);
        }
        done = true;
    });
    std::atomic<std::uint64_t> inconsistent{0};
    std::vector<std::thread> readers;
    for (int index = 0; index < 2; ++index) {
        readers.emplace_back([&] {
            start.arrive_and_wait();
            while (!done.load()) {
                const StopEntrySnapshot snapshot = stableStopEntrySnapshot(ioState, state);
                const bool recording = snapshot.ioState == QMDeviceIOState::recording;
                if (recording != (snapshot.entryGeneration % 2 == 1)) {
                    ++inconsistent;
                }
                ++reads;
            }
        });
    }
    writer.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(inconsistent.load(), 0U);
    EXPECT_GT(reads.load(), 0U);
    EXPECT_EQ(stableStopEntrySnapshot(ioState, state), (StopEntrySnapshot{QMDeviceIOState::running, 40000}));
}

TEST(QMRecordingIntegrity, TakeEntryPublicationNeedsARunningDevice) {
    StopSchedulingState state;
    std::atomic<QMDeviceIOState> ioState{QMDeviceIOState::idle};
    {
        TakeEntryPublication publication(ioState, state, 3);
        EXPECT_FALSE(publication.started());
    }
    EXPECT_EQ(state.entryGeneration.load(), 0U);
    EXPECT_EQ(state.sequence.load() % 2, 0U);
    ioState = QMDeviceIOState::running;
    {
        TakeEntryPublication publication(ioState, state, 3);
        EXPECT_TRUE(publication.started());
        EXPECT_EQ(publication.entryGeneration(), 1U);
        EXPECT_EQ(state.sequence.load() % 2, 1U);
    }
    EXPECT_EQ(state.takeTicket, 3U);
    EXPECT_EQ(ioState.load(), QMDeviceIOState::recording);
}

TEST(QMRecordingIntegrity, StopSchedulingStatesArePerDeviceUntilForgotten) {
    int deviceA = 0;
    int deviceB = 0;
    const auto a = stopSchedulingStateFor(&deviceA);
    EXPECT_EQ(stopSchedulingStateFor(&deviceA), a);
    EXPECT_NE(stopSchedulingStateFor(&deviceB), a);
    a->entryGeneration = 9;
    forgetStopSchedulingState(&deviceA);
    EXPECT_EQ(a->entryGeneration.load(), 9U); // a holder keeps its copy
    EXPECT_NE(stopSchedulingStateFor(&deviceA), a);
    forgetStopSchedulingState(&deviceA);
    forgetStopSchedulingState(&deviceB);
}

TEST(QMRecordingIntegrity, ReserveBufferedTakeStopTable) {
    struct Row {
        QMDeviceIOState state;
        std::uint64_t entry, generation;
        bool reserved;
        QMDeviceIOState after;
    };
    const Row rows[] = {
        {QMDeviceIOState::recording, 4, 4, true, QMDeviceIOState::stopping},
        {QMDeviceIOState::stopping, 4, 4, true, QMDeviceIOState::stopping},
        {QMDeviceIOState::recording, 4, 3, false, QMDeviceIOState::recording},
        {QMDeviceIOState::recording, 0, 0, false, QMDeviceIOState::recording},
        {QMDeviceIOState::running, 4, 4, false, QMDeviceIOState::running},
    };
    for (const Row& row : rows) {
        StopSchedulingState state;
        state.entryGeneration = row.entry;
        std::atomic<QMDeviceIOState> ioState{row.state};
        EXPECT_EQ(reserveBufferedTakeStop(ioState, state, row.generation), row.reserved);
        EXPECT_EQ(ioState.load(), row.after);
        EXPECT_EQ(state.stopReserved, row.reserved);
        EXPECT_EQ(state.reservedStopGeneration.load(), row.reserved ? row.generation : 0U);
    }
}

TEST(QMRecordingIntegrity, ReservedStopAndOperatorStopAgreeOnOneOwner) {
    // A buffered take's auto-stop races the operator's stop of the same take: the device moves to
    // stopping exactly once, the reservation always lands, and the operator's stop either owns the
    // stop or takes part in the reserved one.
    for (int round = 0; round < 200; ++round) {
        StopSchedulingState state;
        state.entryGeneration = 6;
        std::atomic<QMDeviceIOState> ioState{QMDeviceIOState::recording};
        std::latch start(2);
        bool reserved = false;
        StopRequestRole role = StopRequestRole::none;
        std::thread autoStop([&] {
            start.arrive_and_wait();
            reserved = reserveBufferedTakeStop(ioState, state, 6);
        });
        std::thread operatorStop([&] {
            start.arrive_and_wait();
            std::lock_guard lock(state.lock);
            role = stopRequestRole(ioState, 6, state.entryGeneration, state.stoppedGeneration,
                                   state.reservedStopGeneration);
        });
        autoStop.join();
        operatorStop.join();
        ASSERT_TRUE(reserved);
        ASSERT_TRUE(role == StopRequestRole::owner || role == StopRequestRole::reserved);
        ASSERT_EQ(ioState.load(), QMDeviceIOState::stopping);
    }
}

TEST(QMRecordingIntegrity, BufferedLiveYieldRule) {
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    struct Row {
        std::uint64_t processBytes, itemBytes, limit, takeBytes, pumping;
        bool yield;
    };
    const Row rows[] = {
        {3 * kGiB, 10 * kMiB, 2 * kGiB, 100 * kMiB, 4, false}, // over the limit, within the fair share
        {3 * kGiB, 10 * kMiB, 2 * kGiB, 510 * kMiB, 4, true},  // the item would pass the fair share
        {3 * kGiB, 10 * kMiB, 2 * kGiB, 600 * kMiB, 4, true},  // already past the fair share
        {3 * kGiB, 10 * kMiB, 2 * kGiB, 502 * kMiB, 4, false}, // exactly reaches the fair share
        {kGiB, 10 * kMiB, 2 * kGiB, 2 * kGiB, 1, false},       // the process total has room
        {0, 3 * kGiB, 2 * kGiB, 0, 1, true},                   // the item alone is over the limit
        {3 * kGiB, 10 * kMiB, 2 * kGiB, 100 * kMiB, 0, false}, // no pump counted: one share
    };
    for (const Row& row : rows) {
        EXPECT_EQ(bufferedLiveAdmissionMustYield(row.processBytes, row.itemBytes, row.limit, row.takeBytes,
                                                 row.pumping),
                  row.yield)
            << row.processBytes << " " << row.itemBytes << " " << row.takeBytes << " " << row.pumping;
    }
}

TEST(QMRecordingIntegrity, AggregateLimitFollowsPhysicalMemory) {
    constexpr std::uint64_t kGiB = 1024 * kMiB;
    EXPECT_EQ(bufferedLiveAggregateByteLimitForPhysicalMemory(8 * kGiB), kGiB);
    EXPECT_EQ(bufferedLiveAggregateByteLimitForPhysicalMemory(16 * kGiB - 8), 2 * kGiB - 1);
    EXPECT_EQ(bufferedLiveAggregateByteLimitForPhysicalMemory(16 * kGiB), 2 * kGiB);
    EXPECT_EQ(bufferedLiveAggregateByteLimitForPhysicalMemory(128 * kGiB), 2 * kGiB);
    EXPECT_GT(QMBufferedLiveAggregateByteLimit(), 0U);
    EXPECT_LE(QMBufferedLiveAggregateByteLimit(), 2 * kGiB);
}

#include <QMDeviceDeckLink/Recording/QMRecordingBacklog.h>
#include <gtest/gtest.h>

TEST(QMRecordingBacklog, DestinationClassChangesOnlyWhileIdle) {
    QMRecordingBacklogCounters counters;
    EXPECT_EQ(counters.recordingDestinationClass(),
              QMRecordingBacklogBudget::DestinationClass::oneSecondDefault);
    struct Row {
        std::int64_t rawClass;
        bool hasWriters, recording, accepted;
    };
    const Row rows[] = {
        {0, false, false, true},   {1, false, false, true}, {3, false, false, false},
        {-1, false, false, false}, {0, true, false, false}, {0, false, true, false},
    };
    for (const Row& row : rows) {
        counters.setRecordingDestinationClass(2, false, false);
        EXPECT_EQ(counters.setRecordingDestinationClass(row.rawClass, row.hasWriters, row.recording),
                  row.accepted)
            << row.rawClass;
        EXPECT_EQ(static_cast<int>(counters.recordingDestinationClass()), row.accepted ? row.rawClass : 2);
    }
}

TEST(QMRecordingBacklog, SnapshotReadsEveryCounter) {
    QMRecordingBacklogCounters counters;
    counters.framesQueued = 3;
    counters.frameBudget = 30;
    counters.bytesQueued = 300;
    counters.byteBudget = 3000;
    counters.frameCapRefusals = 1;
    counters.byteCapRefusals = 2;
    counters.invalidBudgetRefusals = 4;
    counters.meetsMinimumDepth = true;
    counters.meetsTargetDepth = false;
    counters.deviceByteBudget = 268'435'456;
    EXPECT_EQ(counters.recordingBacklogSnapshot(),
              (QMRecordingBacklogSnapshot{3, 30, 300, 3000, 1, 2, 4, true, false, 268'435'456}));
}

namespace {

using Budget = QMRecordingBacklogBudget;

Budget::Result deviceBudget(std::uint64_t frameBytes, std::int64_t scale, std::int64_t duration,
                            std::int64_t destinationClass = 2) {
    return Budget::make(frameBytes, scale, duration, destinationClass, 1, Budget::deviceAllocation);
}

// Gives back whatever a test left reserved process-wide, so tests stay independent.
struct AggregateGuard {
    std::uint64_t before = QMRecordingAggregateVideoBytes().load();
    ~AggregateGuard() { QMRecordingAggregateVideoBytes().store(before); }
};

} // namespace

TEST(QMRecordingBacklogBudget, CapsFollowTheFrameSizeAndRate) {
    struct Row {
        std::uint64_t frameBytes;
        std::int64_t scale, duration, destinationClass;
        std::int32_t frameCap;
        std::uint64_t byteCap;
        bool meetsTarget, meetsFloor;
    };
    const Row rows[] = {
        // 1080 rows of 10-bit 4:2:2 at 29.97: 48 fit, one second is 30.
        {5'529'600, 30000, 1001, 2, 30, 165'888'000, true, true},
        // 2160p 8-bit 4:2:2 at 60: 16 fit below the floor of 30.
        {16'588'800, 60, 1, 2, 16, 265'420'800, false, false},
        // Small frames at 120: never more than 64.
        {4096, 120, 1, 1, 64, 262'144, false, true},
        // Class 0 keeps half a second: 15 at 29.97.
        {5'529'600, 30000, 1001, 0, 15, 82'944'000, true, true},
    };
    for (const Row& row : rows) {
        const auto budget = deviceBudget(row.frameBytes, row.scale, row.duration, row.destinationClass);
        SCOPED_TRACE(row.frameBytes);
        ASSERT_TRUE(budget.valid);
        EXPECT_EQ(budget.frameCap, row.frameCap);
        EXPECT_EQ(budget.byteCap, row.byteCap);
        EXPECT_EQ(budget.meetsTarget, row.meetsTarget);
        EXPECT_EQ(budget.meetsFloor, row.meetsFloor);
        EXPECT_EQ(budget.memoryShare, 268'435'456u);
    }
}

TEST(QMRecordingBacklogBudget, RefusesWhatItCannotBound) {
    EXPECT_FALSE(deviceBudget(4096, 0, 1).valid);
    EXPECT_FALSE(deviceBudget(4096, 60, 0).valid);
    EXPECT_FALSE(deviceBudget(4096, 60, 1, 3).valid);
    EXPECT_FALSE(deviceBudget(0, 60, 1).valid);
    EXPECT_FALSE(deviceBudget(300'000'000, 60, 1).valid); // not one frame fits the share
    EXPECT_FALSE(Budget::make(4096, 60, 1, 2, 0, Budget::deviceAllocation).valid);
    EXPECT_FALSE(Budget::make(4096, 60, 1, 2, 1, {1'073'741'824, 5}).valid);
    EXPECT_FALSE(Budget::make(4096, 60, 1, 2, 1, {1'073'741'825, 4}).valid);
    EXPECT_FALSE(Budget::make(~0ull, 60, 1, 2, 2, Budget::deviceAllocation).valid);
}

TEST(QMRecordingBacklogReservation, DeviceCapsThenProcessCap) {
    AggregateGuard guard;
    QMRecordingAggregateVideoBytes().store(0);
    const auto budget = deviceBudget(5'529'600, 30000, 1001);
    QMRecordingBacklogCounters device;
    for (int frame = 0; frame < budget.frameCap; ++frame) {
        ASSERT_EQ(device.reserveVideo(5'529'600, budget), QMRecordingVideoReservation::reserved);
    }
    EXPECT_EQ(device.reserveVideo(5'529'600, budget), QMRecordingVideoReservation::frameCap);
    device.releaseVideo(5'529'600);
    // A larger frame than budgeted: the frame slot is free but its bytes do not fit.
    EXPECT_EQ(device.reserveVideo(5'529'600 * 2, budget), QMRecordingVideoReservation::byteCap);
    EXPECT_EQ(device.framesQueued.load(), budget.frameCap - 1);
    EXPECT_EQ(device.reserveVideo(0, budget), QMRecordingVideoReservation::invalidBudget);
    EXPECT_EQ(device.reserveVideo(1, Budget::Result{}), QMRecordingVideoReservation::invalidBudget);

    // Four devices holding their 256 MiB each leave nothing for a fifth.
    const auto large = deviceBudget(16'588'800, 60, 1);
    QMRecordingAggregateVideoBytes().store(0);
    QMRecordingBacklogCounters full[4];
    for (auto& counters : full) {
        for (int frame = 0; frame < large.frameCap; ++frame) {
            ASSERT_EQ(counters.reserveVideo(16'588'800, large), QMRecordingVideoReservation::reserved);
        }
    }
    QMRecordingAggregateVideoBytes().fetch_add(kQMRecordingAggregateVideoByteLimit - 4 * large.byteCap);
    QMRecordingBacklogCounters fifth;
    EXPECT_EQ(fifth.reserveVideo(16'588'800, large), QMRecordingVideoReservation::byteCap);
    EXPECT_EQ(fifth.framesQueued.load(), 0);
    EXPECT_EQ(fifth.bytesQueued.load(), 0u);

    fifth.observe(large, QMRecordingVideoReservation::byteCap);
    const auto snapshot = fifth.recordingBacklogSnapshot();
    EXPECT_EQ(snapshot.byteCapRefusals, 1u);
    EXPECT_EQ(snapshot.frameBudget, 16);
    EXPECT_FALSE(snapshot.meetsTargetDepth);
    EXPECT_STREQ(QMRecordingVideoReservationText(QMRecordingVideoReservation::byteCap), "byte_cap");
}

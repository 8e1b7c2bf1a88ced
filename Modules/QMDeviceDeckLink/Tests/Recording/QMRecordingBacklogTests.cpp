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

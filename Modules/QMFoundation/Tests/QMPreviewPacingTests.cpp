#include <QMFoundation/QMPreviewPacing.h>
#include <QMMedia/QMPixelBuffer.h>
#include <QMTestSupport/QMScopedEnvironmentVariable.h>
#include <cstdlib>
#include <gtest/gtest.h>

// The program's ledger reads QM_PREVIEW_PACING once, before main(). The test environment leaves it
// unset unless a developer set it for the whole run.

TEST(QMPreviewPacing, OffByDefaultEveryCallIsANoOp) {
    if (std::getenv("QM_PREVIEW_PACING") != nullptr) {
        GTEST_SKIP() << "QM_PREVIEW_PACING is set for this run";
    }
    const auto buffer = QMPixelBuffer::create(2, 2, kQMPixelFormatBGRA);
    EXPECT_FALSE(QMPreviewPacingEnabled());
    EXPECT_EQ(QMPreviewPacingRecordArrival(1, 0), 0u);
    EXPECT_FALSE(QMPreviewPacingBindFrame(1, buffer.get(), 1, 0));
    EXPECT_EQ(QMPreviewPacingRecordSource(1, buffer.get()), 0u);
    EXPECT_EQ(QMPreviewPacingRecordSourceWithChannel(1, buffer.get(), 1), 0u);
    EXPECT_EQ(QMPreviewPacingFrameID(1, buffer.get()), 0u);
    EXPECT_EQ(QMPreviewPacingFrameIDWithChannel(1, buffer.get(), 1), 0u);
    EXPECT_EQ(QMPreviewPacingFrameIDForAnyChannel(1, buffer.get()), QMPreviewPacingFrameMatch{});
    QMPreviewPacingConfigureSurface(5, 1);
    QMPreviewPacingCountDecision(5, QMPreviewPacingDecision::admitted);
    QMPreviewPacingCountDecisionForSource(5, 1, QMPreviewPacingDecision::admitted);
    QMPreviewPacingCountUnattributedCallback();
    QMPreviewPacingRecord(2, 1, 5, 1, 10, true, 0.0);
    QMPreviewPacingRecordWithChannel(4, 1, 5, 1, 10, true, 1, 1.0);
    QMPreviewPacingReset();

    const auto drained = QMPreviewPacingDrain();
    EXPECT_FALSE(drained.enabled);
    EXPECT_TRUE(drained.events.empty());
    EXPECT_TRUE(drained.counterSnapshot.surfaces.empty());
    EXPECT_TRUE(drained.counterSnapshot.sources.empty());
    EXPECT_EQ(drained.counterSnapshot.unattributedCallbacks, 0u);
    EXPECT_EQ(drained.counterSnapshot.epoch, 1u);
    EXPECT_EQ(drained.counterSnapshot.startHostTimeNS, 0u);
    EXPECT_TRUE(drained.valid);
}

TEST(QMPreviewPacing, SwitchedOnAtProcessStart) {
    // A fresh process that starts with the variable set (any letter case).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const qm_test::ScopedEnvironmentVariable pacing("QM_PREVIEW_PACING", "Yes");
    EXPECT_EXIT(
        {
            const auto buffer = QMPixelBuffer::create(2, 2, kQMPixelFormatBGRA);
            bool ok = QMPreviewPacingEnabled();
            ok = ok && QMPreviewPacingRecordArrival(3, 0) == 1;
            const std::uint64_t frame = QMPreviewPacingRecordSourceWithChannel(3, buffer.get(), 1);
            ok = ok && frame == 2 && QMPreviewPacingFrameIDForAnyChannel(3, buffer.get()).channel == 1;
            QMPreviewPacingConfigureSurface(9, 3);
            QMPreviewPacingCountDecisionForSource(9, 3, QMPreviewPacingDecision::admitted);
            QMPreviewPacingRecordWithChannel(kQMPreviewPacingStagePresentation, 3, 9, frame, 100, true, 1,
                                             2.5);
            const auto drained = QMPreviewPacingDrain();
            ok = ok && drained.enabled && drained.events.size() == 3 && drained.valid &&
                 drained.events[2].presentedTimeNS == 2'500'000'000u &&
                 drained.counterSnapshot.surfaces.size() == 1 &&
                 drained.counterSnapshot.surfaces[0].admitted == 1 &&
                 drained.counterSnapshot.startHostTimeNS != 0;
            QMPreviewPacingReset();
            ok = ok && QMPreviewPacingRecordArrival(3, 0) == 1 &&
                 QMPreviewPacingDrain().counterSnapshot.epoch == 2;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

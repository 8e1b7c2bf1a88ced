#include "QMRecordingAssetWriterInput.h"

#include <QMMovieWriter/Timecode/QMGrowingTimecodeInputPolicy.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(QMGrowingTimecodeInputPolicy, StartsInactiveWithInvalidGap) {
    const QMGrowingTimecodeInputPolicy policy;
    EXPECT_TRUE(policy.sparseCapable());
    EXPECT_FALSE(policy.active());
    EXPECT_FALSE(policy.gapStartTime().isValid());
    EXPECT_EQ(policy.openingWarning(), std::nullopt);
}

TEST(QMGrowingTimecodeInputPolicy, ActiveOnlyWhenRequestedExactAndDerivable) {
    struct Case {
        const char* name;
        bool requested;
        bool labelExact;
        double rate;
        std::int64_t timeScale;
        bool frameDurationValid;
        bool active;
        std::optional<QMWriterTakeWarningReason> warning;
    };
    const std::int64_t tooLarge = std::int64_t{1} << 31;
    const Case cases[] = {
        {"growing 29.97", true, true, 29.97, 30000, true, true, std::nullopt},
        {"growing 25", true, true, 25, 25, true, true, std::nullopt},
        {"not growing", false, true, 25, 25, true, false, std::nullopt},
        {"label not exact", true, false, 25, 25, true, false,
         QMWriterTakeWarningReason::growingTimecodeLabelNotExact},
        {"time scale 0", true, true, 25, 0, false, false,
         QMWriterTakeWarningReason::growingTimecodeFrameDurationInvalid},
        {"time scale too large", true, true, 25, tooLarge, false, false,
         QMWriterTakeWarningReason::growingTimecodeFrameDurationInvalid},
        {"odd rate", true, true, 27.3, 27300, false, false,
         QMWriterTakeWarningReason::growingTimecodeFrameDurationInvalid},
        {"no rate", true, true, std::numeric_limits<double>::quiet_NaN(), 600, false, false,
         QMWriterTakeWarningReason::growingTimecodeFrameDurationInvalid},
    };
    for (const Case& c : cases) {
        QMGrowingTimecodeInputPolicy policy;
        policy.configure(c.requested, c.labelExact, c.rate, c.timeScale);
        EXPECT_EQ(policy.growingRequested(), c.requested) << c.name;
        EXPECT_EQ(policy.frameDurationValid(), c.frameDurationValid) << c.name;
        EXPECT_EQ(policy.active(), c.active) << c.name;
        EXPECT_EQ(policy.openingWarning(), c.warning) << c.name;
        EXPECT_FALSE(policy.inputFinished()) << c.name;
        EXPECT_FALSE(policy.gapStartTime().isValid()) << c.name;
        EXPECT_FALSE(policy.gapAppended()) << c.name;
    }
}

TEST(QMGrowingTimecodeInputPolicy, SparseStorageOnlyWhereThePlatformHasIt) {
    QMGrowingTimecodeInputPolicy sparse;
    sparse.configure(true, true, 25, 25);
    QMRecordingAssetWriterInput sparseInput;
    sparse.configureInput(sparseInput);
    EXPECT_TRUE(sparse.sparseInterleaving());
    EXPECT_EQ(sparseInput.mediaDataLocation,
              QMAssetWriterMediaDataLocation::sparselyInterleavedWithMainMediaData);

    QMGrowingTimecodeInputPolicy dense(false);
    dense.configure(true, true, 25, 25);
    QMRecordingAssetWriterInput denseInput;
    dense.configureInput(denseInput);
    EXPECT_TRUE(dense.active());
    EXPECT_FALSE(dense.sparseInterleaving());
    EXPECT_EQ(denseInput.mediaDataLocation, std::nullopt);
}

TEST(QMGrowingTimecodeInputPolicy, GapGoesAtTheEndOfTheLastTimecodeSample) {
    QMGrowingTimecodeInputPolicy policy;
    policy.configure(true, true, 29.97, 30000);
    policy.noteAppendedTimecode(QMMediaTime::make(3003, 30000), QMMediaTime::make(1001, 30000));
    EXPECT_EQ(policy.gapStartTime(), QMMediaTime::make(4004, 30000));
    EXPECT_FALSE(policy.gapAppended());
    policy.configure(true, true, 29.97, 30000);
    EXPECT_FALSE(policy.gapStartTime().isValid());
}

} // namespace

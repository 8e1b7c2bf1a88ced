#include <QMSettings/Audio/AudioScalarPolicy.h>
#include <QMSettings/Shared/ScalarRange.h>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(FiniteScalarPolicy, ClampsFiniteValuesAndFallsBackForOthers) {
    const ClosedRange<double> range{0.0, 1.5};
    const struct {
        double value;
        double expected;
    } rows[] = {{-1, 0},    {0, 0},         {0.7, 0.7},      {1.5, 1.5},
                {1.7, 1.5}, {kInfinity, 9}, {-kInfinity, 9}, {kNaN, 9}};
    for (const auto& row : rows) {
        EXPECT_EQ(FiniteScalarPolicy::clamped(row.value, range, 9), row.expected) << row.value;
    }
}

TEST(AudioMonitorVolumePolicy, NormalisesSourceAndMasterVolumes) {
    const struct {
        double value;
        double source;
        double master;
    } rows[] = {
        {1.7, 1.5, 1.0},  {-0.5, 0.0, 0.0},      {0.5, 0.5, 0.5},        {1.2, 1.2, 1.0},
        {kNaN, 1.0, 0.8}, {kInfinity, 1.0, 0.8}, {-kInfinity, 1.0, 0.8},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AudioMonitorVolumePolicy::normalizedSource(row.value), row.source) << row.value;
        EXPECT_EQ(AudioMonitorVolumePolicy::normalizedMaster(row.value), row.master) << row.value;
    }
}

TEST(AudioMonitorVolumePolicy, ValidSourceVolumesAreFiniteAndInRange) {
    const struct {
        double value;
        bool valid;
    } rows[] = {{0, true},        {1.5, true},   {1.0, true},       {1.5000001, false},
                {-0.0001, false}, {kNaN, false}, {kInfinity, false}};
    for (const auto& row : rows) {
        EXPECT_EQ(AudioMonitorVolumePolicy::isValidSource(row.value), row.valid) << row.value;
    }
}

TEST(AudioMonitorVolumePolicy, EffectiveGainIsTheProductOfNormalisedVolumes) {
    EXPECT_EQ(AudioMonitorVolumePolicy::effective(2, 0.5), 0.75f);
    EXPECT_EQ(AudioMonitorVolumePolicy::effective(1, 1), 1.0f);
    EXPECT_EQ(AudioMonitorVolumePolicy::effective(kNaN, kNaN), 0.8f);
    EXPECT_EQ(AudioMonitorVolumePolicy::effective(0.5, -1), 0.0f);
}

TEST(AudioDelayPolicy, ClampsIntoThirtyFramesEitherWay) {
    EXPECT_EQ(AudioDelayPolicy::validFrames(), (ClosedRange<std::int64_t>{-30, 30}));
    EXPECT_EQ(QMRecordingAudioDelayMinimumFrames(), -30);
    EXPECT_EQ(QMRecordingAudioDelayMaximumFrames(), 30);
    const struct {
        std::int64_t frames;
        std::int64_t expected;
    } rows[] = {
        {1000, 30},
        {-31, -30},
        {-30, -30},
        {30, 30},
        {0, 0},
        {-7, -7},
        {std::int64_t{1} << 40, 30}, // beyond the signed 32-bit range clamps the same way
        {-(std::int64_t{1} << 40), -30},
        {INT64_MAX, 30},
        {INT64_MIN, -30},
        {std::int64_t{INT32_MAX} + 1, 30},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AudioDelayPolicy::clamped(row.frames), row.expected) << row.frames;
    }
    EXPECT_EQ(QMRecordingClampedAudioDelayFrames(31), 30);
    EXPECT_EQ(QMRecordingClampedAudioDelayFrames(INT32_MIN), -30);
}

#include <RulesCore/qm_core.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct ClassifyCase {
    double fps;
    bool valid;
    uint32_t nominal;
    bool fractional;
};

TEST(TimecodeRate, ClassificationFollowsTheThousandOneRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ClassifyCase cases[] = {
        {23.976, true, 24, true},  {24000.0 / 1001.0, true, 24, true},
        {24.0, true, 24, false},   {24.005, true, 24, false},
        {29.97, true, 30, true},   {30.0, true, 30, false},
        {59.94, true, 60, true},   {25.0, true, 25, false},
        {50.0, true, 50, false},   {119.88, true, 120, true},
        {1.0, true, 1, false},     {1000.0, true, 1000, false},
        {23.5, false, 0, false},  // near neither 24 nor 23.976
        {24.01, false, 0, false}, // past a quarter of the gap on both sides
        {29.5, false, 0, false},  // halves go up, to 30, and 29.5 is far from it
        {0.5, false, 0, false},   // rounds to 1, near neither 1 nor 0.999
        {0.4999, false, 0, false}, {1000.5, false, 0, false},
        {-24.0, false, 0, false},  {0.0, false, 0, false},
        {nan, false, 0, false},    {inf, false, 0, false},
        {-inf, false, 0, false},
    };
    for (const ClassifyCase& c : cases) {
        const QMCoreNominalRate rate = qm_core_timecode_classify_nominal_rate(c.fps);
        EXPECT_EQ(rate.valid, c.valid ? 1 : 0) << c.fps;
        EXPECT_EQ(rate.nominalRate, c.nominal) << c.fps;
        EXPECT_EQ(rate.fractional, c.fractional ? 1 : 0) << c.fps;
    }
}

struct DurationCase {
    int64_t requested;
    double fps;
    int64_t value;
    int64_t timescale;
    int32_t nominal;
    bool fractional;
};

TEST(TimecodeRate, FrameDurationUsesTheRequestedTimescaleOnlyWhenExact) {
    const DurationCase cases[] = {
        {0, 59.94, 1001, 60000, 60, true},
        {90000, 29.97, 3003, 90000, 30, true},
        {1000, 29.97, 1001, 30000, 30, true}, // 1001 * 1000 is not a multiple of 30000
        {600, 25.0, 24, 600, 25, false},
        {0, 25.0, 1, 25, 25, false},
        {-600, 25.0, 1, 25, 25, false},
        {48000, 23.976, 2002, 48000, 24, true},
        {7, 25.0, 1, 25, 25, false},               // 7 is not a multiple of 25
        {INT64_MAX, 29.97, 1001, 30000, 30, true}, // the product would overflow
        {240000, 119.88, 2002, 240000, 120, true},
    };
    for (const DurationCase& c : cases) {
        const QMCoreFrameDuration d = qm_core_timecode_derive_frame_duration(c.requested, c.fps);
        EXPECT_EQ(d.valid, 1u) << c.fps << " over " << c.requested;
        EXPECT_EQ(d.value, c.value) << c.fps << " over " << c.requested;
        EXPECT_EQ(d.timescale, c.timescale) << c.fps << " over " << c.requested;
        EXPECT_EQ(d.nominalRate, c.nominal) << c.fps << " over " << c.requested;
        EXPECT_EQ(d.fractional, c.fractional ? 1u : 0u) << c.fps << " over " << c.requested;
        EXPECT_EQ(d.reserved, 0u);
    }
}

TEST(TimecodeRate, InvalidRateGivesTheAllZeroDuration) {
    for (const double fps : {23.5, 0.5, 1000.5, std::numeric_limits<double>::quiet_NaN()}) {
        const QMCoreFrameDuration d = qm_core_timecode_derive_frame_duration(90000, fps);
        EXPECT_EQ(d.value, 0);
        EXPECT_EQ(d.timescale, 0);
        EXPECT_EQ(d.nominalRate, 0);
        EXPECT_EQ(d.valid, 0u);
        EXPECT_EQ(d.fractional, 0u);
        EXPECT_EQ(d.reserved, 0u);
    }
}

} // namespace

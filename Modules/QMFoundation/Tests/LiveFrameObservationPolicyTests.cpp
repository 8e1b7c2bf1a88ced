#include <QMFoundation/LiveFrameObservationPolicy.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

TEST(LiveFrameObservationPolicy, ConstantsPollAt120FramesPerSecond) {
    EXPECT_EQ(LiveFrameObservationPolicy::maximumFullRateInputFramesPerSecond, 60.0);
    EXPECT_EQ(LiveFrameObservationPolicy::maximumLatestOnlyInputFramesPerSecond, 120.0);
    EXPECT_EQ(LiveFrameObservationPolicy::pollingFramesPerSecond, 120.0);
    EXPECT_EQ(LiveFrameObservationPolicy::intervalNanoseconds, 8'333'333);
    EXPECT_EQ(LiveFrameObservationPolicy::pollLeeway, 833'333);
    // The poll leeway follows the general leeway rule.
    EXPECT_EQ(LiveFrameObservationPolicy::leeway(LiveFrameObservationPolicy::intervalNanoseconds),
              LiveFrameObservationPolicy::pollLeeway);
}

TEST(LiveFrameObservationPolicy, LeewayIsATenthWithAOneNanosecondFloor) {
    struct Case {
        std::int64_t interval;
        std::int64_t leeway;
    };
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {0, 1},
        {9, 1},
        {10, 1},
        {19, 1},
        {20, 2},
        {29, 2},
        {-1, 1},
        {-100, 1},
        {min, 1},
        {99, 9},
        {100, 10},
        {8'333'333, 833'333},
        {20'000'000, 2'000'000},
        {max, max / 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LiveFrameObservationPolicy::leeway(c.interval), c.leeway) << "interval " << c.interval;
    }
}

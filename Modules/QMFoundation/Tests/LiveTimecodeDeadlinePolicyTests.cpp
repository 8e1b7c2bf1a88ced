#include <QMFoundation/LiveTimecodeDeadlinePolicy.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

} // namespace

TEST(LiveTimecodeDeadlinePolicy, SaturatingAddition) {
    EXPECT_EQ(LiveTimecodeDeadlinePolicy::addingWithoutOverflow(1, 2), 3u);
    EXPECT_EQ(LiveTimecodeDeadlinePolicy::addingWithoutOverflow(kMax - 1, 1), kMax);
    EXPECT_EQ(LiveTimecodeDeadlinePolicy::addingWithoutOverflow(kMax - 1, 2), kMax);
    EXPECT_EQ(LiveTimecodeDeadlinePolicy::addingWithoutOverflow(kMax, kMax), kMax);
    EXPECT_EQ(LiveTimecodeDeadlinePolicy::addingWithoutOverflow(0, kMax), kMax);
}

TEST(LiveTimecodeDeadlinePolicy, WorkedExampleWithInterval100) {
    struct Step {
        std::uint64_t now;
        bool admitted;
        std::uint64_t nextAfter;
    };
    // Starting without a deadline; each step sees the deadline the previous one left.
    const Step steps[] = {
        {1'000, true, 1'100}, // the first tick sets the grid
        {1'099, false, 1'100},
        {1'100, true, 1'200},
        {1'450, true, 1'500}, // 1,300 and 1,400 are skipped, not caught up
        {1'500, true, 1'600},
        {1'601, true, 1'700}, // the grid keeps its phase instead of re-anchoring at now
    };
    std::uint64_t next = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.now);
        EXPECT_EQ(LiveTimecodeDeadlinePolicy::admitAndAdvance(step.now, 100, next), step.admitted);
        EXPECT_EQ(next, step.nextAfter);
    }
}

TEST(LiveTimecodeDeadlinePolicy, NonPositiveIntervalsActAsOneNanosecond) {
    for (const std::int64_t interval :
         {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(interval);
        std::uint64_t next = 77;
        LiveTimecodeDeadlinePolicy::reset(500, interval, next);
        EXPECT_EQ(next, 501u);

        next = 0;
        EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(500, interval, next));
        EXPECT_EQ(next, 501u);
        EXPECT_FALSE(LiveTimecodeDeadlinePolicy::admitAndAdvance(500, interval, next));
        EXPECT_EQ(next, 501u);
        EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(510, interval, next));
        EXPECT_EQ(next, 511u);
    }
}

TEST(LiveTimecodeDeadlinePolicy, ResetSetsNowPlusIntervalSaturating) {
    struct Case {
        std::uint64_t now;
        std::int64_t interval;
        std::uint64_t next;
    };
    const Case cases[] = {
        {0, 100, 100},   {1'000, 100, 1'100},     {kMax - 50, 100, kMax},
        {kMax, 1, kMax}, {kMax - 100, 100, kMax}, {kMax - 101, 100, kMax - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        std::uint64_t next = 12'345;
        LiveTimecodeDeadlinePolicy::reset(c.now, c.interval, next);
        EXPECT_EQ(next, c.next);
    }
}

TEST(LiveTimecodeDeadlinePolicy, FirstTickNearTheTopOfTheClockSaturates) {
    std::uint64_t next = 0;
    EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(kMax - 10, 100, next));
    EXPECT_EQ(next, kMax);
}

TEST(LiveTimecodeDeadlinePolicy, DeadlineAtTheTopRefusesUntilNowReachesIt) {
    std::uint64_t next = kMax;
    for (const std::uint64_t now : {std::uint64_t{0}, std::uint64_t{1'000}, kMax / 2, kMax - 1}) {
        EXPECT_FALSE(LiveTimecodeDeadlinePolicy::admitAndAdvance(now, 100, next)) << now;
        EXPECT_EQ(next, kMax);
    }
    EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(kMax, 100, next));
    EXPECT_EQ(next, kMax);
}

TEST(LiveTimecodeDeadlinePolicy, AdvanceSaturatesWhenTheNextGridPointIsBeyondTheClock) {
    // Grid points: kMax - 250, kMax - 150, kMax - 50; the one after lies beyond the clock.
    std::uint64_t next = kMax - 250;
    EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(kMax - 200, 100, next));
    EXPECT_EQ(next, kMax - 150);
    EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(kMax - 60, 100, next));
    EXPECT_EQ(next, kMax - 50);
    EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(kMax - 50, 100, next));
    EXPECT_EQ(next, kMax);
}

TEST(LiveTimecodeDeadlinePolicy, LongStallSkipsToTheFirstGridPointAfterNow) {
    std::uint64_t next = 1'000;
    EXPECT_TRUE(LiveTimecodeDeadlinePolicy::admitAndAdvance(1'000'000'050, 100, next));
    EXPECT_EQ(next, 1'000'000'100u);
    EXPECT_EQ((next - 1'000) % 100, 0u);
}

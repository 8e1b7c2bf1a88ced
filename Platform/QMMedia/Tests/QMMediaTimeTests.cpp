#include <QMMedia/Time/QMMediaTime.h>
#include <QMMedia/Time/QMMediaTimeRange.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Rounding = QMMediaTimeRounding;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

QMMediaTime t(std::int64_t value, std::int32_t timescale) {
    return QMMediaTime::make(value, timescale);
}

struct ConversionCase {
    std::int64_t value;
    std::int32_t from;
    std::int32_t to;
    Rounding rounding;
    std::int64_t expected;
};

TEST(QMMediaTimeTests, ConvertScaleRoundsByEachMode) {
    // 25/10 = 2.5 and 27/10, 21/10 and their negatives at timescale 1.
    const ConversionCase cases[] = {
        {25, 10, 1, Rounding::halfAwayFromZero, 3},
        {-25, 10, 1, Rounding::halfAwayFromZero, -3},
        {24, 10, 1, Rounding::halfAwayFromZero, 2},
        {-24, 10, 1, Rounding::halfAwayFromZero, -2},
        {27, 10, 1, Rounding::towardZero, 2},
        {-27, 10, 1, Rounding::towardZero, -2},
        {21, 10, 1, Rounding::awayFromZero, 3},
        {-21, 10, 1, Rounding::awayFromZero, -3},
        {21, 10, 1, Rounding::towardPositiveInfinity, 3},
        {-27, 10, 1, Rounding::towardPositiveInfinity, -2},
        {27, 10, 1, Rounding::towardNegativeInfinity, 2},
        {-21, 10, 1, Rounding::towardNegativeInfinity, -3},
        {30, 10, 1, Rounding::awayFromZero, 3},
        {1001, 30000, 48000, Rounding::halfAwayFromZero, 1602},
        {1001, 60000, 48000, Rounding::halfAwayFromZero, 801}, // 800.8
        {1001, 60000, 48000, Rounding::towardZero, 800},
        {kMax, 1, 1, Rounding::towardZero, kMax},
        // A value near the 64-bit limit converts exactly when the product would not fit 64 bits.
        {kMax - 1, 2147483646, 1073741823, Rounding::towardZero, (kMax - 1) / 2},
    };
    for (const ConversionCase& c : cases) {
        const QMMediaTime converted = QMMediaTimeConvertScale(t(c.value, c.from), c.to, c.rounding);
        EXPECT_TRUE(converted.isNumeric()) << c.value << "/" << c.from;
        EXPECT_EQ(converted.value, c.expected) << c.value << "/" << c.from << " -> " << c.to;
        EXPECT_EQ(converted.timescale, c.to);
        __extension__ typedef __int128 Int128;
        const bool exact = static_cast<Int128>(c.value) * c.to == static_cast<Int128>(c.expected) * c.from;
        EXPECT_EQ(converted.wasRounded(), !exact) << c.value << "/" << c.from;
    }
}

TEST(QMMediaTimeTests, ConvertScaleOverflowBecomesSignedInfinity) {
    EXPECT_TRUE(QMMediaTimeConvertScale(t(kMax, 1), 2).isPositiveInfinity());
    EXPECT_TRUE(QMMediaTimeConvertScale(t(kMin, 1), 1000).isNegativeInfinity());
    EXPECT_FALSE(QMMediaTimeConvertScale(t(1, 1), 0).isValid());
    EXPECT_TRUE(QMMediaTimeConvertScale(QMMediaTime::indefiniteTime(), 600).isIndefinite());
    EXPECT_FALSE(QMMediaTimeConvertScale(QMMediaTime::invalidTime(), 600).isValid());
}

struct SumCase {
    QMMediaTime a;
    QMMediaTime b;
    std::int64_t value;
    std::int32_t timescale;
    bool rounded;
};

TEST(QMMediaTimeTests, AddPicksTheCommonTimescaleExactly) {
    const SumCase cases[] = {
        {t(1, 600), t(2, 600), 3, 600, false},
        // Least common multiple: 1001/30000 + 1/48000 = 16026/480000 reduced to lcm 240000.
        {t(1001, 30000), t(1, 48000), 8013, 240000, false},
        // 1/1000000000 and 1/48000 have a common multiple above 2^31: the larger timescale, rounded.
        {t(1, 48000), t(1, 1000000000), 20834, 1000000000, true},
        {t(-5, 10), t(2, 10), -3, 10, false},
    };
    for (const SumCase& c : cases) {
        const QMMediaTime sum = QMMediaTimeAdd(c.a, c.b);
        ASSERT_TRUE(sum.isNumeric());
        EXPECT_EQ(sum.value, c.value);
        EXPECT_EQ(sum.timescale, c.timescale);
        EXPECT_EQ(sum.wasRounded(), c.rounded);
    }
    // 2/48000 + 1 ns = 41667.67 ns.
    EXPECT_EQ(QMMediaTimeAdd(t(2, 48000), t(1, 1000000000)).value, 41668);
    EXPECT_EQ(QMMediaTimeAdd(t(2, 48000), t(1, 1000000000), Rounding::towardZero).value, 41667);
}

TEST(QMMediaTimeTests, AddAndSubtractHandleSpecialTimes) {
    const QMMediaTime plus = QMMediaTime::positiveInfinityTime();
    const QMMediaTime minus = QMMediaTime::negativeInfinityTime();
    const QMMediaTime indefinite = QMMediaTime::indefiniteTime();
    const QMMediaTime invalid = QMMediaTime::invalidTime();
    EXPECT_FALSE(QMMediaTimeAdd(t(1, 1), invalid).isValid());
    EXPECT_FALSE(QMMediaTimeAdd(invalid, plus).isValid());
    EXPECT_TRUE(QMMediaTimeAdd(plus, indefinite).isIndefinite());
    EXPECT_TRUE(QMMediaTimeAdd(plus, minus).isIndefinite());
    EXPECT_TRUE(QMMediaTimeSubtract(plus, plus).isIndefinite());
    EXPECT_TRUE(QMMediaTimeSubtract(plus, minus).isPositiveInfinity());
    EXPECT_TRUE(QMMediaTimeAdd(t(5, 1), minus).isNegativeInfinity());
    EXPECT_TRUE(QMMediaTimeSubtract(t(5, 1), minus).isPositiveInfinity());
    // Overflow of the value is an infinity, never a wrapped number.
    EXPECT_TRUE(QMMediaTimeAdd(t(kMax, 1), t(1, 1)).isPositiveInfinity());
    EXPECT_TRUE(QMMediaTimeSubtract(t(kMin, 1), t(1, 1)).isNegativeInfinity());
    EXPECT_TRUE(QMMediaTimeSubtract(t(0, 1), t(kMin, 1)).isPositiveInfinity());
    // Times on different timelines cannot be added.
    EXPECT_FALSE(QMMediaTimeAdd(QMMediaTime::make(1, 1, 0), QMMediaTime::make(1, 1, 1)).isValid());
    const QMMediaTime sameEpoch = QMMediaTimeAdd(QMMediaTime::make(1, 1, 7), QMMediaTime::make(1, 1, 7));
    EXPECT_EQ(sameEpoch.epoch, 7);
    EXPECT_EQ(sameEpoch.value, 2);
}

TEST(QMMediaTimeTests, MultiplyByRatioKeepsTheTimescale) {
    const QMMediaTime tenth = QMMediaTimeMultiplyByRatio(t(1001, 30000), 1, 10);
    EXPECT_EQ(tenth.value, 100); // 100.1
    EXPECT_EQ(tenth.timescale, 30000);
    EXPECT_TRUE(tenth.wasRounded());
    EXPECT_EQ(QMMediaTimeMultiplyByRatio(t(1001, 30000), 1, 10, Rounding::awayFromZero).value, 101);
    EXPECT_EQ(QMMediaTimeMultiplyByRatio(t(5, 2), -3, 2).value, -8); // -7.5
    EXPECT_EQ(QMMediaTimeMultiplyByRatio(t(5, 2), 3, -2, Rounding::towardZero).value, -7);
    // value × multiplier beyond 64 bits is exact when the quotient fits.
    EXPECT_EQ(QMMediaTimeMultiplyByRatio(t(kMax, 1), kMax, kMax).value, kMax);
    EXPECT_TRUE(QMMediaTimeMultiplyByRatio(t(kMax, 1), 2, 1).isPositiveInfinity());
    EXPECT_TRUE(QMMediaTimeMultiplyByRatio(t(kMax, 1), -2, 1).isNegativeInfinity());
    EXPECT_FALSE(QMMediaTimeMultiplyByRatio(t(1, 1), 1, 0).isValid());
    EXPECT_TRUE(QMMediaTimeMultiplyByRatio(QMMediaTime::positiveInfinityTime(), -1, 2).isNegativeInfinity());
    EXPECT_TRUE(QMMediaTimeMultiplyByRatio(QMMediaTime::positiveInfinityTime(), 0, 2).isIndefinite());
}

TEST(QMMediaTimeTests, ComparisonIsExactAndTotal) {
    EXPECT_EQ(t(1, 2), t(2, 4));
    EXPECT_LT(t(1001, 30000), t(1, 29));
    // Products above 64 bits still compare exactly.
    EXPECT_LT(t(kMax - 1, 2147483647), t(kMax, 2147483647));
    EXPECT_GT(t(kMax, 2147483646), t(kMax, 2147483647));
    const QMMediaTime ordered[] = {QMMediaTime::negativeInfinityTime(),
                                   t(kMin, 1),
                                   t(0, 1),
                                   t(kMax, 1),
                                   QMMediaTime::positiveInfinityTime(),
                                   QMMediaTime::indefiniteTime(),
                                   QMMediaTime::invalidTime()};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(ordered[i], ordered[i + 1]) << i;
    }
    EXPECT_EQ(QMMediaTime::invalidTime(), QMMediaTime::invalidTime());
    // Epochs order first.
    EXPECT_LT(QMMediaTime::make(100, 1, 0), QMMediaTime::make(1, 1, 1));
}

TEST(QMMediaTimeTests, SecondsAndReduction) {
    EXPECT_EQ(QMMediaTime::makeWithSeconds(1.0 / 3.0, 1000000).value, 333333);
    EXPECT_EQ(QMMediaTime::makeWithSeconds(-0.0000025, 1000000).value, -3);
    EXPECT_TRUE(QMMediaTime::makeWithSeconds(1e300, 1000).isPositiveInfinity());
    EXPECT_FALSE(QMMediaTime::makeWithSeconds(std::nan(""), 1000).isValid());
    EXPECT_DOUBLE_EQ(t(1001, 60000).seconds(), 1001.0 / 60000.0);
    EXPECT_TRUE(std::isnan(QMMediaTime::indefiniteTime().seconds()));
    const QMMediaTime reduced = QMMediaTimeReduced(t(48000, 96000));
    EXPECT_EQ(reduced.value, 1);
    EXPECT_EQ(reduced.timescale, 2);
    EXPECT_EQ(QMMediaTimeReduced(t(0, 600)).timescale, 1);
}

TEST(QMMediaTimeTests, ExactRepresentability) {
    EXPECT_TRUE(QMMediaTimeIsExactlyRepresentable(t(1001, 60000), 240000));
    EXPECT_FALSE(QMMediaTimeIsExactlyRepresentable(t(1001, 60000), 48000));
    EXPECT_TRUE(QMMediaTimeIsExactlyRepresentable(t(-1, 2), 4));
    EXPECT_FALSE(QMMediaTimeIsExactlyRepresentable(t(kMax, 1), 2));
    EXPECT_FALSE(QMMediaTimeIsExactlyRepresentable(QMMediaTime::positiveInfinityTime(), 600));
    EXPECT_FALSE(QMMediaTimeIsExactlyRepresentable(t(1, 1), 0));
}

TEST(QMMediaTimeRangeTests, EndsContainmentAndSetOperations) {
    const QMMediaTimeRange range = QMMediaTimeRange::make(t(10, 1), t(5, 1));
    EXPECT_TRUE(range.isValid());
    EXPECT_EQ(range.end(), t(15, 1));
    EXPECT_TRUE(range.containsTime(t(10, 1)));
    EXPECT_TRUE(range.containsTime(t(29, 2)));
    EXPECT_FALSE(range.containsTime(t(15, 1)));
    EXPECT_TRUE(range.containsRange(QMMediaTimeRange::make(t(12, 1), t(3, 1))));
    EXPECT_FALSE(range.containsRange(QMMediaTimeRange::make(t(12, 1), t(4, 1))));

    const QMMediaTimeRange other = QMMediaTimeRange::make(t(13, 1), t(10, 1));
    EXPECT_EQ(QMMediaTimeRangeIntersection(range, other), QMMediaTimeRange::make(t(13, 1), t(2, 1)));
    EXPECT_EQ(QMMediaTimeRangeUnion(range, other), QMMediaTimeRange::make(t(10, 1), t(13, 1)));
    const QMMediaTimeRange apart =
        QMMediaTimeRangeIntersection(range, QMMediaTimeRange::make(t(20, 1), t(1, 1)));
    EXPECT_TRUE(apart.isEmpty());
    EXPECT_EQ(apart.start, t(20, 1));

    EXPECT_FALSE(QMMediaTimeRange::make(t(0, 1), t(-1, 1)).isValid());
    EXPECT_FALSE(QMMediaTimeRange::fromStartToEnd(t(2, 1), t(1, 1)).isValid());
    EXPECT_FALSE(QMMediaTimeRange::make(t(0, 1), QMMediaTime::make(1, 1, 3)).isValid());
    EXPECT_TRUE(
        QMMediaTimeRange::make(t(0, 1), QMMediaTime::positiveInfinityTime()).containsTime(t(kMax, 1)));
    EXPECT_FALSE(QMMediaTimeRangeUnion(range, QMMediaTimeRange::invalidRange()).isValid());
}

} // namespace

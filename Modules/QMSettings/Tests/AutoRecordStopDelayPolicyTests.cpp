#include <QMSettings/Recording/AutoRecordStopDelayPolicy.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <locale>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A decimal comma and a full stop between thousands, as many European locales write numbers.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(AutoRecordStopDelayPolicy, Constants) {
    EXPECT_EQ(AutoRecordStopDelayPolicy::defaultSeconds, 1.25);
    EXPECT_EQ(AutoRecordStopDelayPolicy::range.lowerBound, 0.1);
    EXPECT_EQ(AutoRecordStopDelayPolicy::range.upperBound, 10.0);
    EXPECT_EQ(AutoRecordStopDelayPolicy::stepsPerSecond, 20);
    EXPECT_EQ(AutoRecordStopDelayPolicy::step, 0.05);
}

TEST(AutoRecordStopDelayPolicy, EditedDelaysAreClampedToTheNearestStep) {
    struct Row {
        double seconds;
        double clamped;
    };
    const Row rows[] = {
        {0.05, 0.1},       {0.124, 0.1},       {0.125, 0.15}, {12, 10},    {-3, 0.1},   {kNaN, 1.25},
        {kInfinity, 1.25}, {-kInfinity, 1.25}, {0.1, 0.1},    {10, 10},    {9.99, 10},  {9.97, 9.95},
        {1.25, 1.25},      {2.03, 2.05},       {0, 0.1},      {-0.0, 0.1}, {1e308, 10}, {-1e308, 0.1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_DOUBLE_EQ(AutoRecordStopDelayPolicy::clamped(row.seconds), row.clamped);
    }
}

TEST(AutoRecordStopDelayPolicy, StoredDelaysOutOfRangeTakeTheDefault) {
    struct Row {
        std::optional<double> stored;
        double landed;
    };
    const Row rows[] = {
        {std::nullopt, 1.25}, {12, 1.25},        {0.09, 1.25}, {10.01, 1.25}, {-1, 1.25},
        {kNaN, 1.25},         {kInfinity, 1.25}, {2.03, 2.05}, {10, 10},      {0.1, 0.1},
        {0.125, 0.15},        {9.99, 10},        {0.11, 0.1},  {5, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored ? *row.stored : -999);
        EXPECT_DOUBLE_EQ(AutoRecordStopDelayPolicy::landingForStoredValue(row.stored), row.landed);
    }
}

TEST(AutoRecordStopDelayPolicy, PersistedValuesMustBeFiniteAndInRange) {
    struct Row {
        double seconds;
        bool valid;
    };
    const Row rows[] = {{0.1, true},        {10, true},          {1.25, true},
                        {0.0999, false},    {10.0001, false},    {kNaN, false},
                        {kInfinity, false}, {-kInfinity, false}, {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(AutoRecordStopDelayPolicy::isValidPersisted(row.seconds), row.valid);
    }
}

TEST(AutoRecordStopDelayPolicy, SecondsTextHasUpToTwoFractionDigits) {
    const std::locale classic = std::locale::classic();
    struct Row {
        double seconds;
        const char* text;
    };
    const Row rows[] = {{1.25, "1.25"}, {2.0, "2"},          {2.5, "2.5"}, {0.1, "0.1"}, {10, "10"},
                        {0.15, "0.15"}, {1.0 / 3.0, "0.33"}, {0, "0"},     {1.999, "2"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(AutoRecordStopDelayPolicy::secondsText(row.seconds, classic), row.text);
    }
}

TEST(AutoRecordStopDelayPolicy, SecondsTextFollowsTheLocale) {
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    EXPECT_EQ(AutoRecordStopDelayPolicy::secondsText(1.25, comma), "1,25");
    EXPECT_EQ(AutoRecordStopDelayPolicy::secondsText(2.0, comma), "2");
    EXPECT_EQ(AutoRecordStopDelayPolicy::secondsText(2.5, comma), "2,5");
    EXPECT_EQ(AutoRecordStopDelayPolicy::secondsText(1234.5, comma), "1.234,5")
        << "a thousands separator is not mistaken for the decimal separator";
    // The one-argument form reads the global locale, which tests leave classic.
    EXPECT_EQ(AutoRecordStopDelayPolicy::secondsText(1.25), "1.25");
}

#include <QMSettings/Viewer/MonitorAssistScalarPolicy.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(MonitorAssistScalarPolicy, ClampsIntoRangeWithFallbacksForNonFiniteValues) {
    using P = MonitorAssistScalarPolicy;
    struct Case {
        double (*clamp)(double);
        double input;
        double expected;
    };
    const Case cases[] = {
        {P::falseColorOpacity, 0.55, 0.6},
        {P::falseColorOpacity, 0.75, 0.75},
        {P::falseColorOpacity, 1.5, 1.0},
        {P::falseColorOpacity, kNaN, 0.9},
        {P::falseColorOpacity, -kInfinity, 0.9},
        {P::zebraIRE, 0.2, 0.5},
        {P::zebraIRE, 0.8, 0.8},
        {P::zebraIRE, 7, 1.0},
        {P::zebraIRE, kInfinity, 0.95},
        {P::zebraIRE, kNaN, 0.95},
        {P::peakThreshold, 0, 0.01},
        {P::peakThreshold, 0.2, 0.2},
        {P::peakThreshold, 0.5, 0.4},
        {P::peakThreshold, kNaN, 0.08},
        {P::peakThreshold, kInfinity, 0.08},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.clamp(c.input), c.expected) << c.input;
    }
}

TEST(MonitorAssistScalarPolicy, PercentagesRoundHalfAwayFromZero) {
    using P = MonitorAssistScalarPolicy;
    EXPECT_EQ(P::falseColorPercent(0.55), 60);
    EXPECT_EQ(P::falseColorPercent(kNaN), 90);
    EXPECT_EQ(P::falseColorPercent(0.755), 76);
    EXPECT_EQ(P::falseColorPercent(0.754), 75);
    EXPECT_EQ(P::falseColorPercent(2), 100);
    EXPECT_EQ(P::zebraPercent(0.1), 50);
    EXPECT_EQ(P::zebraPercent(kInfinity), 95);
    EXPECT_EQ(P::zebraPercent(0.875), 88);
    EXPECT_EQ(P::zebraPercent(1), 100);
}

TEST(MonitorAssistScalarPolicy, ValidityWidensEachRangeForSinglePrecisionRoundTrips) {
    using P = MonitorAssistScalarPolicy;
    struct Case {
        bool (*isValid)(double);
        double input;
        bool expected;
    };
    const Case cases[] = {
        {P::isValidFalseColorOpacity, 0.5999995, true},
        {P::isValidFalseColorOpacity, 0.59, false},
        {P::isValidFalseColorOpacity, 0.599998, false},
        {P::isValidFalseColorOpacity, 1.0000005, true},
        {P::isValidFalseColorOpacity, 1.00001, false},
        {P::isValidFalseColorOpacity, static_cast<double>(0.6f), true},
        {P::isValidFalseColorOpacity, kNaN, false},
        {P::isValidFalseColorOpacity, kInfinity, false},
        {P::isValidZebraIRE, 0.4999995, true},
        {P::isValidZebraIRE, 0.49, false},
        {P::isValidZebraIRE, static_cast<double>(0.95f), true},
        {P::isValidZebraIRE, 1.000002, false},
        {P::isValidZebraIRE, -kInfinity, false},
        {P::isValidPeakThreshold, 0.0099995, true},
        {P::isValidPeakThreshold, 0.009, false},
        {P::isValidPeakThreshold, 0.4000005, true},
        {P::isValidPeakThreshold, 0.41, false},
        {P::isValidPeakThreshold, static_cast<double>(0.08f), true},
        {P::isValidPeakThreshold, kNaN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isValid(c.input), c.expected) << c.input;
    }
}

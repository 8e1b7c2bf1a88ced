#include <QMFoundation/LiveTimecodeCadencePolicy.h>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(LiveTimecodeCadencePolicy, Constants) {
    EXPECT_EQ(LiveTimecodeCadencePolicy::maximumTimebaseFramesPerSecond, 120.0);
    EXPECT_EQ(LiveTimecodeCadencePolicy::maximumPhaseSafeInputFramesPerSecond, 60.0);
    EXPECT_EQ(LiveTimecodeCadencePolicy::observationMultiplier, 2.0);
    EXPECT_EQ(LiveTimecodeCadencePolicy::maximumObservationFramesPerSecond, 120.0);
}

TEST(LiveTimecodeCadencePolicy, TypicalObservationIntervals) {
    struct Case {
        std::optional<double> rate;
        double observation;
        std::int64_t interval;
        std::int64_t leeway;
        std::optional<std::int64_t> nominal;
    };
    const Case cases[] = {
        {23.976, 47.952, 20'854'188, 2'085'418, 24},
        {25.0, 50.0, 20'000'000, 2'000'000, 25},
        {29.97, 59.94, 16'683'350, 1'668'335, 30},
        {59.94, 119.88, 8'341'675, 834'167, 60},
        {60.0, 120.0, 8'333'333, 833'333, 60},
        {100.0, 120.0, 8'333'333, 833'333, 100},
        {120.0, 120.0, 8'333'333, 833'333, 120},
        {std::nullopt, 120.0, 8'333'333, 833'333, std::nullopt},
        {0.5, 120.0, 8'333'333, 833'333, std::nullopt},
        {121.0, 120.0, 8'333'333, 833'333, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate ? std::to_string(*c.rate) : std::string("none"));
        EXPECT_DOUBLE_EQ(LiveTimecodeCadencePolicy::observationFramesPerSecond(c.rate), c.observation);
        EXPECT_EQ(LiveTimecodeCadencePolicy::intervalNanoseconds(c.rate), c.interval);
        EXPECT_EQ(LiveTimecodeCadencePolicy::leeway(c.rate), c.leeway);
        EXPECT_EQ(LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(c.rate), c.nominal);
    }
}

TEST(LiveTimecodeCadencePolicy, ValidityBoundsOfTheFrameRate) {
    struct Case {
        std::optional<double> rate;
        bool valid;
    };
    const Case cases[] = {
        {1.0, true},        {120.0, true},       {24.0, true},          {0.999, false},
        {120.001, false},   {0.0, false},        {-24.0, false},        {kNaN, false},
        {kInfinity, false}, {-kInfinity, false}, {std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate ? std::to_string(*c.rate) : std::string("none"));
        EXPECT_EQ(LiveTimecodeCadencePolicy::isValid(c.rate), c.valid);
        const auto timebase = LiveTimecodeCadencePolicy::timebaseFramesPerSecond(c.rate);
        const auto normalized = LiveTimecodeCadencePolicy::normalizedFramesPerSecond(c.rate);
        const auto nominal = LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(c.rate);
        EXPECT_EQ(timebase.has_value(), c.valid);
        EXPECT_EQ(normalized.has_value(), c.valid);
        EXPECT_EQ(nominal.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(*timebase, *c.rate);
            EXPECT_EQ(*normalized, *c.rate);
        } else {
            // An invalid rate observes at the maximum rate.
            EXPECT_EQ(LiveTimecodeCadencePolicy::observationFramesPerSecond(c.rate), 120.0);
            EXPECT_EQ(LiveTimecodeCadencePolicy::intervalNanoseconds(c.rate), 8'333'333);
        }
    }
}

TEST(LiveTimecodeCadencePolicy, EdgeRatesOfTheValidRange) {
    // 1 fps is observed twice a second; halves round away from zero for the nominal rate.
    EXPECT_EQ(LiveTimecodeCadencePolicy::observationFramesPerSecond(1.0), 2.0);
    EXPECT_EQ(LiveTimecodeCadencePolicy::intervalNanoseconds(1.0), 500'000'000);
    EXPECT_EQ(LiveTimecodeCadencePolicy::leeway(1.0), 50'000'000);
    EXPECT_EQ(LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(1.0), 1);
    EXPECT_EQ(LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(1.4), 1);
    EXPECT_EQ(LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(1.5), 2);
    EXPECT_EQ(LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(24.5), 25);
    EXPECT_EQ(LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(47.952), 48);
    EXPECT_EQ(LiveTimecodeCadencePolicy::nominalTimebaseFramesPerSecond(119.88), 120);
    // From 60 fps upwards the observation rate stays at its maximum.
    EXPECT_EQ(LiveTimecodeCadencePolicy::observationFramesPerSecond(60.0), 120.0);
    EXPECT_EQ(LiveTimecodeCadencePolicy::observationFramesPerSecond(75.0), 120.0);
    EXPECT_EQ(LiveTimecodeCadencePolicy::observationFramesPerSecond(50.0), 100.0);
    EXPECT_EQ(LiveTimecodeCadencePolicy::intervalNanoseconds(50.0), 10'000'000);
}

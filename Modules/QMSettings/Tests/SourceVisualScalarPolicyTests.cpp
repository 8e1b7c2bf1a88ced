#include <QMSettings/Source/SourceVisualScalarPolicy.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(SourceVisualScalarPolicy, OverlayScalarsClampWithFallbacks) {
    using P = SourceVisualScalarPolicy;
    struct Case {
        double (*clamp)(double);
        double input;
        double expected;
    };
    const Case cases[] = {
        {P::overlayMetadataStrip, -0.1, 0.0},
        {P::overlayMetadataStrip, 0.1, 0.1},
        {P::overlayMetadataStrip, 0.5, 0.2},
        {P::overlayMetadataStrip, kNaN, 0.05},
        {P::overlayMetadataStrip, kInfinity, 0.05},
        {P::overlayScale, 0.5, 1.0},
        {P::overlayScale, 1.5, 1.5},
        {P::overlayScale, 3, 2.0},
        {P::overlayScale, kNaN, 1.0},
        {P::overlayScale, -kInfinity, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.clamp(c.input), c.expected) << c.input;
    }
}

TEST(SourceVisualScalarPolicy, ValidityUsesTheExactRange) {
    using P = SourceVisualScalarPolicy;
    struct Case {
        bool (*isValid)(double);
        double input;
        bool expected;
    };
    const Case cases[] = {
        {P::isValidOverlayScale, 1.0, true},
        {P::isValidOverlayScale, 2.0, true},
        {P::isValidOverlayScale, 2.0000001, false},
        {P::isValidOverlayScale, 0.9999999, false},
        {P::isValidOverlayScale, kNaN, false},
        {P::isValidOverlayMetadataStrip, 0.0, true},
        {P::isValidOverlayMetadataStrip, 0.2, true},
        {P::isValidOverlayMetadataStrip, 0.2000001, false},
        {P::isValidOverlayMetadataStrip, -0.0000001, false},
        {P::isValidOverlayMetadataStrip, kInfinity, false},
        {P::isValidFullGateInset, 0.0, true},
        {P::isValidFullGateInset, 0.4, true},
        {P::isValidFullGateInset, 0.41, false},
        {P::isValidFullGateInset, -0.01, false},
        {P::isValidFullGateInset, kNaN, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.isValid(c.input), c.expected) << c.input;
    }
}

TEST(SourceVisualScalarPolicy, MaskRotationKeepsTheRemainderWithTheValuesSign) {
    const std::pair<double, double> cases[] = {
        {725, 5}, {-725, -5},     {450, 90}, {-90, -90},     {0, 0},
        {360, 0}, {359.5, 359.5}, {kNaN, 0}, {kInfinity, 0}, {-kInfinity, 0},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(SourceVisualScalarPolicy::maskRotationDegrees(input), expected) << input;
    }
}

#pragma once
// The bounds of the monitor-assist controls: false-colour opacity, zebra level (a fraction of full
// scale) and focus-peaking threshold. Values are clamped into range (a non-finite value takes the
// fallback); the validity checks, used before accepting stored or edited values, widen each range
// by 0.000001 at both ends so that values that went through single-precision storage still pass.
// Pure functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>
#include <cstdint>

struct MonitorAssistScalarPolicy {
    static constexpr ClosedRange<double> falseColorOpacityRange{0.6, 1.0};
    static constexpr double falseColorOpacityFallback = 0.9;
    static constexpr ClosedRange<double> zebraIRERange{0.5, 1.0};
    static constexpr double zebraIREFallback = 0.95;
    static constexpr ClosedRange<double> peakThresholdRange{0.01, 0.4};
    static constexpr double peakThresholdFallback = 0.08;
    // How far outside a range a value may lie and still be valid.
    static constexpr double floatRoundTripTolerance = 0.000001;

    static double falseColorOpacity(double value);
    static double zebraIRE(double value);
    static double peakThreshold(double value);

    // The clamped value times 100, rounded half away from zero: 60 to 100 and 50 to 100.
    static std::int32_t falseColorPercent(double value);
    static std::int32_t zebraPercent(double value);

    static bool isValidFalseColorOpacity(double value);
    static bool isValidZebraIRE(double value);
    static bool isValidPeakThreshold(double value);

    // A finite value within the range widened by the tolerance at both ends.
    static bool containsAfterFloatRoundTrip(ClosedRange<double> range, double value);
};

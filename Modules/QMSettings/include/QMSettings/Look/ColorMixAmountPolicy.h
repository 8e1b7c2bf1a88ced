#pragma once
// The mix amounts of a look (CDL amount, LUT strength) live in 0...1. A value that is not finite
// takes the caller's fallback (which is returned as given); any other value is clamped.
// Pure functions; any thread.

#include <QMSettings/Shared/ScalarRange.h>

struct ColorMixAmountPolicy {
    static constexpr ClosedRange<double> allowedRange{0.0, 1.0};

    static double normalized(double value, double fallback);
    // Finite and within 0...1, both ends included.
    static bool isValid(double value);
};
